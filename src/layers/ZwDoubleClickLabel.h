#pragma once
// The layer name of a row: Escape puts back the text it had when it gained the
// focus; a double click opens the rename box, which renames the layer named by the
// label's "LayerID".
#include <QLabel>

class ZwDoubleClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ZwDoubleClickLabel(QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void textWasUpdated();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void rename(const QString& name);

    QString mSavedText;
};

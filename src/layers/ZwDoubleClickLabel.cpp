/*
 * Lets a label watch its own focus and keys, and turns a double click into a modal rename
 * question. Gaining the focus stores the shown text, which the key handling can later put back.
 * The double click hands the typed text to rename, which checks the layer number and the name's
 * length before it changes the label and the document.
 */
#include "layers/ZwDoubleClickLabel.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/GUIHooks.h"
#include "foundation/ModalHook.h"
#include "foundation/UtilAlerts.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>

#include <cstdio>

// The label filters its own events, so eventFilter sees each one before QLabel's handlers do.
ZwDoubleClickLabel::ZwDoubleClickLabel(QWidget* parent) : QLabel(parent) { installEventFilter(this); }

bool ZwDoubleClickLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::FocusIn)
        mSavedText = text();
    return QLabel::eventFilter(watched, event);
}

void ZwDoubleClickLabel::mousePressEvent(QMouseEvent* event) { QLabel::mousePressEvent(event); }

void ZwDoubleClickLabel::keyPressEvent(QKeyEvent* event)
{
    if (!hasFocus()) {
        QLabel::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        setText(mSavedText);
        clearFocus();
        setTextInteractionFlags(Qt::NoTextInteraction);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        clearFocus();
        textWasUpdated();
        break;
    default:
        QLabel::keyPressEvent(event);
    }
}

void ZwDoubleClickLabel::textWasUpdated() { std::printf("%s\n", text().toStdString().c_str()); }

void ZwDoubleClickLabel::mouseDoubleClickEvent(QMouseEvent*)
{
    QMessageBox box(Util::mainWindow());
    box.setObjectName("msgbox");
    box.setStyleSheet("#msgbox{background-color:#555;}  QPushButton{margin-left: 5px; margin-right: 5px;}");
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
    // The edit below is placed by coordinates, not by the box's layout; the trailing spaces and
    // blank lines make room for it.
    box.setText("Rename layer...                  \n\n\n");
    box.setMinimumSize(600, 400);
    box.resize(600, 400);
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    // The box owns the edit and lives on the stack, so the typed text has to be read before this
    // function ends.
    QLineEdit* edit = new QLineEdit(&box);
    edit->setObjectName("mRenameEdit");
    edit->setGeometry(30, 40, 140, 20);
    edit->setText(text());
    edit->selectAll();
    edit->setFocus();
    box.setModal(true);
    box.move(mapToGlobal(QPoint(0, 0)));
    {
        // The user types the name: no unattended answer stands in for them here.
        Util::ModalLoop waiting;
        box.exec();
    }
    if (box.clickedButton() == box.button(QMessageBox::Ok))
        rename(edit->text());
}

// The layer of this label's row, which need not be the current layer.
void ZwDoubleClickLabel::rename(const QString& name)
{
    FavelApp& app = FavelApp::instance();
    const QVariant id = property("LayerID");
    // A missing property becomes -1, which the range check refuses; with 3 layers, 0 to 2 pass.
    const int number = id.isValid() ? id.toInt() : -1;
    if (number < 0 || number >= app.getLayerCount())
        return;
    Layer* layer = app.getLayer(number);
    // Changes a copy, so a name that does not fit leaves both the layer and the label as they
    // were.
    Layer::StaticProps props = layer->mStatic;
    props.name = name.toStdString();
    if (!props.fitsStaticBlock()) {
        Util::showAlert("That name is too long to be stored with the layer.");
        return;
    }
    setText(name);
    app.setStaticLayerProperties(layer->mNumber, props, true);
}

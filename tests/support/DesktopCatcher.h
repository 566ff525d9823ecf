#pragma once
// Stands in for the desktop while it lives: links of the common schemes and files
// handed to the desktop are recorded instead of opened.
#include <QObject>
#include <QUrl>

#include <vector>

namespace testsupport {

class DesktopCatcher : public QObject {
    Q_OBJECT
public:
    DesktopCatcher();
    ~DesktopCatcher() override;

    std::vector<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

} // namespace testsupport

// The least a Qt + GL program does to show a frame: one window of the canvas's size
// and GL format that clears itself, says so on standard output after its first
// frame and quits. The start-up benchmark measures the program against it.
#include <QApplication>
#include <QGLWidget>

#include <cstdio>

namespace {

class BareWindow : public QGLWidget {
public:
    explicit BareWindow(const QGLFormat& format) : QGLWidget(format) {}

protected:
    void paintGL() override
    {
        glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (mPainted)
            return;
        mPainted = true;
        // Queued, so that it runs once the frame has been swapped.
        QMetaObject::invokeMethod(
            this,
            [] {
                std::printf("First frame shown; quitting\n");
                std::fflush(stdout);
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
    }

private:
    bool mPainted = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QGLFormat format;
    format.setVersion(2, 1);
    format.setProfile(QGLFormat::CompatibilityProfile);
    BareWindow window(format);
    window.resize(1000, 700);
    window.show();
    return app.exec();
}

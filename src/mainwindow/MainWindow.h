#pragma once
// The program's one top-level window: its construction drives start-up and its
// 10 ms tick drives the periodic update.
#include <QMainWindow>

#include <string>

class GLWidget;
class QTimer;

// STAND-IN: for the main window with its menus, panels and docks; it keeps the order
// of start-up, the two timers, the canvas and the ordinary quit.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The one main window, or null before it is constructed.
    static MainWindow* getMW();

    void showFirstTime();
    void finishInit();
    void hide26Stuff();
    void splashScreenDone();
    void keyWasPressed();
    void gotFileOpenRequest();
    GLWidget* getGLWidget() const { return mGLWidget; }

public slots:
    // The 10 ms tick.
    void update();
    // The 100 ms export tick.
    void renderNextFrame();
    // The Quit command: the profiler reports, FavelApp::quit, then the event loop ends.
    void hitQuit();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void checkRequiredFiles();
    void setupMenuBar();
    void focusOnFavels();

    GLWidget* mGLWidget = nullptr;
    QTimer* mTickTimer = nullptr;
    QTimer* mExportTimer = nullptr;
    float mLastTick = -1.0f;
    int mKeyPresses = 0;
    float mLastKeyPress = 0.0f;
    bool mQuitting = false;
};

// A file to open once the window is shown.
void queueFileForOpen(const std::string& path);

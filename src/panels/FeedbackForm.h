#pragma once
// The "Favels Feedback" form: a bug report, request or other feedback, with the
// graphics system's description and optionally this run's log, posted over HTTPS to
// the feedback address of the default settings. Nothing leaves without the Send
// button and the user's confirmation of the exact text; with no https address
// sending is off.
#include "TolvarTempsies/HTTP.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QTimer;

namespace Ui {
class FeedbackForm;
} // namespace Ui

class FeedbackForm : public QDialog {
    Q_OBJECT
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    // The graphics lines of the message; "(NULL)" where there is no GL context.
    struct GLInfo {
        std::string renderer = "(NULL)", version = "(NULL)", glslVersion = "(NULL)", vendor = "(NULL)";
        bool shadersWorking = true, fbosSupported = false, floatTextures = false;
    };

    // Where the form posts: an https address without path, query or user.
    struct Endpoint {
        std::string host;
        int port = 443;
        bool valid = false;
    };

    static constexpr const char* kPath = "fav/favelsfeedback.php";
    static constexpr size_t kMaxLogChars = 999999;
    static constexpr int kTimeoutSeconds = 60;
    static constexpr int64_t kMaxReplyBytes = 64 * 1024;

    // makeGLCurrent makes the canvas's context current so that its strings can be
    // read; null (or a program without GL yet) reports "(NULL)".
    FeedbackForm(QWidget* parent, std::function<bool()> makeGLCurrent);
    ~FeedbackForm() override;

    static Endpoint parseEndpoint(const std::string& address);
    // key=value pairs joined by "&", every byte but letters, digits and "-._~" percent-encoded.
    static QByteArray encodeForm(const Fields& fields);
    static std::string composeMessage(const std::string& name, const std::string& email, const std::string& type,
                                      const GLInfo& gl, const std::string& description);
    // The "Log" field: the log when included and short enough.
    static std::string logField(bool include, const std::string& log);
    // The request's fields in the order the server reads them.
    Fields collectFields();
    // The text the confirmation shows: each field's key and its value as sent.
    static QString confirmationText(const Fields& fields);

    bool sending() const { return mRequest != nullptr; }

public slots:
    void sendButton();
    void replyFinished(bool succeeded);
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    GLInfo readGLInfo() const;
    // Sending is off without an https address; else the form is ready to send.
    void showEditing();
    bool confirmed(const Fields& fields);
    void poll();

    std::unique_ptr<Ui::FeedbackForm> ui;
    std::function<bool()> mMakeGLCurrent;
    Endpoint mEndpoint;
    std::string mSupportEmail;
    tolvar::HTTP::Request* mRequest = nullptr;
    QTimer* mPollTimer = nullptr;
};

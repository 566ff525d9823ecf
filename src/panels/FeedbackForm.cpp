/*
 * Gathers the user's text with graphics, system and version details into an ordered list of
 * fields, shows that list for approval and posts it as a web form. The Send button starts the
 * path: collect, confirm, encode, post; a timer then polls the request until a result appears. The
 * request pointer is the shared state that marks a send in progress: it blocks a second send and
 * keeps the status line when the form is shown again. Hiding the form does not end the request.
 */
#include "panels/FeedbackForm.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/ModalHook.h"
#include "foundation/Profiler.h"
#include "foundation/Settings.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilDesktop.h"
#include "foundation/UtilVersion.h"
#include "render/UtilFBO.h"

#include "ui_FeedbackForm.h"

#include <GL/glew.h>

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdio>

namespace {

constexpr int kPollMs = 100;
constexpr size_t kMaxSummaryChars = 4999;

std::string setting(const char* key)
{
    std::string value;
    Settings::instance().getValue(key, value);
    return value;
}

std::string glString(GLenum name)
{
    // glGetString answers null on an error, and a std::string must not be built from null.
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "(NULL)";
}

} // namespace

FeedbackForm::FeedbackForm(QWidget* parent, std::function<bool()> makeGLCurrent)
    : QDialog(parent)
    , ui(new Ui::FeedbackForm)
    , mMakeGLCurrent(std::move(makeGLCurrent))
    , mEndpoint(parseEndpoint(setting("feedbackServer")))
    , mSupportEmail(setting("supportEmail"))
{
    ui->setupUi(this);
    const QString page = QString::fromStdString(setting("supportPage"));
    const QUrl support(page);
    QString notice = ui->mStatusLabel_2->text();
    // A support page that is not a web address, for example one without a scheme, replaces the
    // whole notice, so that no bare %SUPPORT% stays on screen. The address is escaped because a
    // label can read its text as HTML.
    if (support.isValid() && (support.scheme() == "https" || support.scheme() == "http"))
        notice.replace("%SUPPORT%", support.toString(QUrl::FullyEncoded).toHtmlEscaped());
    else
        notice = "Be sure to check the Favels support page for answers to commonly asked questions and information "
                 "on known issues.";
    ui->mStatusLabel_2->setText(notice);
    connect(ui->mSendButton, &QPushButton::clicked, this, &FeedbackForm::sendButton);
    connect(ui->mCancelButton, &QPushButton::clicked, this, &FeedbackForm::reject);
    mPollTimer = new QTimer(this);
    mPollTimer->setInterval(kPollMs);
    connect(mPollTimer, &QTimer::timeout, this, &FeedbackForm::poll);
    showEditing();
}

FeedbackForm::~FeedbackForm() { tolvar::HTTP::closeRequest(mRequest); }

FeedbackForm::Endpoint FeedbackForm::parseEndpoint(const std::string& address)
{
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    Endpoint endpoint;
    const QString path = url.path();
    // A refused address returns the untouched Endpoint, whose valid is false, and that turns
    // sending off. A lone "/" passes as no path, because the path posted to is kPath.
    if (!url.isValid() || url.scheme() != "https" || url.host().isEmpty() || !url.userInfo().isEmpty() ||
        url.hasQuery() || url.hasFragment() || (!path.isEmpty() && path != "/"))
        return endpoint;
    endpoint.host = url.host(QUrl::FullyEncoded).toStdString();
    endpoint.port = url.port(443);
    endpoint.valid = true;
    return endpoint;
}

QByteArray FeedbackForm::encodeForm(const Fields& fields)
{
    QByteArray body;
    for (const auto& [key, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        // Keys and values are encoded before they are joined, so a "&" or "=" inside a value
        // cannot split a field: Log with the value "a b&c" becomes Log=a%20b%26c.
        body += QByteArray::fromStdString(key).toPercentEncoding() + '=' +
                QByteArray::fromStdString(value).toPercentEncoding();
    }
    return body;
}

std::string FeedbackForm::composeMessage(const std::string& name, const std::string& email, const std::string& type,
                                         const GLInfo& gl, const std::string& description)
{
    // The three flags are each 0 or 1, so this text takes 63 characters and fits; the user's
    // description has no such bound and is appended as a string.
    char flags[128];
    std::snprintf(flags, sizeof flags, "Shaders Working:  %i.  FBOs Supported:  %i.  Float textures:  %i\n\n",
                  int(gl.shadersWorking), int(gl.fbosSupported), int(gl.floatTextures));
    return "Favels Feedback\n\nName:  " + name + "\nEmail:  " + email + "\nType:  " + type +
           "\nGL Renderer:  " + gl.renderer + "\nGL Version:  " + gl.version + "\nGL Vendor:  " + gl.vendor +
           "\nGLSL Version:  " + gl.glslVersion + "\n" + flags + description;
}

std::string FeedbackForm::logField(bool include, const std::string& log)
{
    if (!include)
        return "<not provided>";
    // A log of 999999 bytes is sent whole; with one byte more the marker replaces it and no part
    // of the log is kept.
    return log.size() <= kMaxLogChars ? log : "<too big!>";
}

FeedbackForm::GLInfo FeedbackForm::readGLInfo() const
{
    GLInfo info;
    FavelApp& app = FavelApp::instance();
    info.shadersWorking = !app.shadersDisabled();
    // An early return leaves the defaults of GLInfo, apart from shadersWorking, which needs no
    // context. The std::function is tested before it is called because calling an empty one
    // throws.
    if (!app.glReady() || !mMakeGLCurrent || !mMakeGLCurrent())
        return info;
    info.renderer = glString(GL_RENDERER);
    info.version = glString(GL_VERSION);
    info.vendor = glString(GL_VENDOR);
    info.glslVersion = glString(GL_SHADING_LANGUAGE_VERSION);
    info.fbosSupported = GLEW_EXT_framebuffer_object;
    info.floatTextures = Util::floatTextureSupported();
    return info;
}

FeedbackForm::Fields FeedbackForm::collectFields()
{
    const std::string name = ui->mNameField->text().toLocal8Bit().toStdString();
    const std::string email = ui->mEmailField->text().toLocal8Bit().toStdString();
    const std::string description = ui->mBodyField->toPlainText().toLocal8Bit().toStdString();
    const std::string type = ui->mTypeBox->currentText().toLocal8Bit().toStdString();
    Loggin& log = Loggin::instance();
    const std::string summary = quickprof::Profiler::instance().getSortedSummary(quickprof::PERCENT, 0.02f);
    // Logged before fullLog() is read below, so that the log being sent can include it; a summary
    // of 5000 characters or more is left out whole.
    if (summary.size() <= kMaxSummaryChars)
        log(LOG_INFO, "Runtime Summary:%s\n", summary.c_str());
    return Fields{{"emailAddy", email},
                  {"feedbackType", std::to_string(ui->mTypeBox->currentIndex())},
                  {"crashlog", composeMessage(name, email, type, readGLInfo(), description)},
                  {"OSVersion", Util::getOSDescription()},
                  {"FavelsVersion", Util::getVersionString()},
                  {"Log", logField(ui->mLogBox->isChecked(), log.fullLog())}};
}

// The form's texts were made with toLocal8Bit, so the values are decoded the same way here;
// reading them as UTF-8 could garble accented letters.
QString FeedbackForm::confirmationText(const Fields& fields)
{
    QString text;
    for (const auto& [key, value] : fields)
        text += QString::fromStdString(key) + ":\n" + QString::fromLocal8Bit(value.c_str()) + "\n\n";
    return text;
}

// The user reads what goes before anything goes.
bool FeedbackForm::confirmed(const Fields& fields)
{
    QDialog confirm(this);
    confirm.setWindowTitle("Send This Feedback?");
    confirm.resize(600, 480);
    auto* layout = new QVBoxLayout(&confirm);
    auto* text = new QPlainTextEdit(confirmationText(fields), &confirm);
    text->setObjectName("mConfirmText");
    text->setReadOnly(true);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &confirm);
    buttons->button(QDialogButtonBox::Ok)->setText("Send");
    connect(buttons, &QDialogButtonBox::accepted, &confirm, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &confirm, &QDialog::reject);
    layout->addWidget(buttons);
    return Util::runModal(confirm) == QDialog::Accepted;
}

void FeedbackForm::sendButton()
{
    std::printf("Feedbackform send!!\n");
    // Also stops a second send while a request is held: a new pointer would overwrite the old one,
    // which could then no longer be closed.
    if (!mEndpoint.valid || mRequest)
        return;
    if (ui->mBodyField->toPlainText().isEmpty()) {
        Util::showAlert("Please enter some feedback before hitting send (:");
        return;
    }
    const Fields fields = collectFields();
    if (!confirmed(fields))
        return;
    // Encodes the very list the user approved; collecting again could pick up a log that has grown
    // since.
    const QByteArray body = encodeForm(fields);
    mRequest = tolvar::HTTP::post(mEndpoint.host.c_str(), kPath, body.constData(), body.size(),
                                  tolvar::HTTP::FormURLEncoded, mEndpoint.port, kTimeoutSeconds, kMaxReplyBytes);
    ui->mSendButton->setEnabled(false);
    ui->mStatusLabel->setText("Sending...");
    mPollTimer->start();
}

void FeedbackForm::poll()
{
    const tolvar::HTTP::Result* result = tolvar::HTTP::checkRequest(mRequest);
    if (!result)
        return;
    // Read before closeRequest, because the result is reached through the request. A reply with
    // data counts as success; its content is not looked at.
    const bool succeeded = result->data != nullptr;
    mPollTimer->stop();
    tolvar::HTTP::closeRequest(mRequest);
    // Cleared before replyFinished, so that the form counts as idle by the time the alert shows.
    mRequest = nullptr;
    replyFinished(succeeded);
}

void FeedbackForm::replyFinished(bool succeeded)
{
    std::printf("FEEDBACK FORM REPLY FINISHED with status %i!\n", succeeded ? 0 : 1);
    if (succeeded)
        Util::showAlert("Thank you for submitting Favels feedback.  Your feedback will be reviewed, although we can't "
                        "guarantee a response to every single report. \n\n~The Favels Team");
    else if (mSupportEmail.empty())
        Util::showAlert("We're sorry, there was a problem submitting feedback. Try again later.");
    else
        Util::showAlert("We're sorry, there was a problem submitting feedback. Try again later, or you can always "
                        "email us at " + Util::escapeForAlert(mSupportEmail));
    hide();
}

// Cancel, Escape and the window's close button end up here. A request under way keeps running with
// its timer, and its outcome is still reported by an alert.
void FeedbackForm::reject()
{
    std::printf("Feedbackform reject!\n");
    hide();
}

void FeedbackForm::showEvent(QShowEvent* event)
{
    Loggin::instance()(LOG_ECHO, "Show feedback form!\n");
    showEditing();
    QDialog::showEvent(event);
}

void FeedbackForm::showEditing()
{
    // A form reopened during a send keeps "Sending..." and its disabled button.
    if (mRequest)
        return;
    const bool on = mEndpoint.valid;
    ui->mStatusLabel->setText(on ? QString() : "Sending is off: no https feedback address is set.");
    ui->mSendButton->setEnabled(on);
}

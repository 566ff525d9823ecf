// The feedback form against the local HTTPS server: what arrives, byte for byte and in
// order, and when nothing may leave at all.
#include "LocalHttpsServer.h"

#include "TolvarTempsies/HTTP.h"
#include "TolvarTempsies/NetworkTransport.h"
#include "foundation/Settings.h"
#include "panels/FeedbackForm.h"
#include "support/ModalAnswerer.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include <memory>
#include <string>
#include <vector>

using testsupport::waitUntil;
using tolvar::HTTP;

namespace {

// An upper limit for a reply; the wait ends as soon as its condition holds.
constexpr int kWaitMs = 20000;

// The authority handed to mTransport, which lets the local server's certificate pass. A transport
// made without it refuses that server, as a later test shows.
QList<QSslCertificate> testAuthority()
{
    return QSslCertificate::fromPath(QStringLiteral(FAVELS_FIXTURES_DIR "/tls/ca.pem"));
}

// The fields of a form body, decoded, in their order.
std::vector<std::pair<std::string, std::string>> decode(const QByteArray& body)
{
    std::vector<std::pair<std::string, std::string>> fields;
    // The body is split before anything is decoded, so an escaped "&" or "=" inside a value cannot
    // cut it: "crashlog=x%3D1%26y" gives the key crashlog and the value "x=1&y". Percent decoding
    // leaves a plus as it is and does not make it a blank.
    for (const QByteArray& pair : body.split('&')) {
        const int equals = pair.indexOf('=');
        fields.emplace_back(QByteArray::fromPercentEncoding(pair.left(equals)).toStdString(),
                            QByteArray::fromPercentEncoding(pair.mid(equals + 1)).toStdString());
    }
    return fields;
}

class FeedbackFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp skips the test body, so no test runs against a server without a
        // port.
        ASSERT_NE(server.port(), 0);
        // HTTP keeps a bare pointer to the fixture's transport, so it must be cleared before the
        // fixture goes.
        HTTP::setTransport(&mTransport);
    }

    void TearDown() override
    {
        // The form goes first, so it never lives on without a transport.
        form.reset();
        HTTP::setTransport(nullptr);
        // The settings are shared by the whole process; loading the defaults again keeps the
        // test's address out of later tests.
        Settings::load(FAVELS_SOURCE_DIR "/Resources/defaults.txt");
    }

    // The form with this feedback address; trusted only through the test authority.
    void open(const std::string& address)
    {
        const std::string path = testfiles::inHome("defaults.txt");
        testfiles::writeFile(path, "feedbackServer = " + address + "\nsupportEmail = help@example.org\n");
        // Loaded before the form is built, so the form has the new address from the start.
        Settings::load(path);
        form = std::make_unique<FeedbackForm>(nullptr, nullptr);
        form->show();
    }

    void openOnServer() { open("https://127.0.0.1:" + std::to_string(server.port())); }

    template <typename T>
    T* find(const char* name) const
    {
        // A wrong name or a wrong type gives null, and the check then prints which control was
        // looked for.
        T* control = form->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    void fillIn(const QString& body)
    {
        // The name and the address hold "&", "+", a blank and a letter outside ASCII, which would
        // all be damaged by missing or wrong escaping.
        find<QLineEdit>("mNameField")->setText(QString::fromUtf8("Zo\xc3\xab & Co"));
        find<QLineEdit>("mEmailField")->setText("a+b@example.org");
        // Index 4 travels as the number "4" in feedbackType and as "Marriage Proposal" in the
        // message.
        find<QComboBox>("mTypeBox")->setCurrentIndex(4);
        find<QPlainTextEdit>("mBodyField")->setPlainText(body);
    }

    // Presses Send and waits for the reply's alert.
    void send()
    {
        // The confirmation is answered inside this click, so a ModalAnswerer must already exist in
        // the calling test.
        find<QPushButton>("mSendButton")->click();
        // sending() turns false after a failure as well as after a success, so callers check the
        // alert or the server to tell which it was.
        EXPECT_TRUE(waitUntil([&] { return !form->sending(); }, kWaitMs));
    }

    LocalHttpsServer server{"server"};
    tolvar::NetworkTransport mTransport{testAuthority()};
    // Declared last and so destroyed first, ahead of the transport and the server it talks to.
    std::unique_ptr<FeedbackForm> form;
};

TEST_F(FeedbackFormTest, TheSixFieldsArriveInOrderAndIntact)
{
    testsupport::ModalAnswerer answer(QMessageBox::Ok);
    QString shown;
    answer.setInspector([&](QDialog& dialog) {
        // Other dialogs have no such field and are passed over, so the closing alert does not
        // overwrite the text taken from the confirmation.
        if (auto* text = dialog.findChild<QPlainTextEdit*>("mConfirmText"))
            shown = text->toPlainText();
    });
    openOnServer();
    EXPECT_TRUE(find<QLineEdit>("mNameField")->text().isEmpty()) << "the name starts empty";
    fillIn("Line one\nx=1&y=2 + 100% done");
    find<QCheckBox>("mLogBox")->setChecked(true);
    send();
    const QList<QByteArray> posts = server.feedbackPosts();
    ASSERT_EQ(posts.size(), 1);
    const QByteArray& post = posts.front();
    // The server keeps each post as its content type, a line end and then the raw body. The first
    // line end is the divider.
    const int split = post.indexOf('\n');
    EXPECT_EQ(post.left(split), "application/x-www-form-urlencoded");
    const QByteArray body = post.mid(split + 1);
    EXPECT_FALSE(body.contains('+')) << "a plus would arrive as a blank";
    const auto fields = decode(body);
    // An ASSERT, because the lines below index into the fields.
    ASSERT_EQ(fields.size(), 6u) << body.left(300).toStdString();
    const std::vector<std::string> keys{"emailAddy", "feedbackType", "crashlog", "OSVersion", "FavelsVersion", "Log"};
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(fields[i].first, keys[i]);
    EXPECT_EQ(fields[0].second, "a+b@example.org");
    EXPECT_EQ(fields[1].second, "4");
    const std::string& message = fields[2].second;
    const std::string head = "Favels Feedback\n\nName:  Zo\xc3\xab & Co\nEmail:  a+b@example.org\n"
                             "Type:  Marriage Proposal\nGL Renderer:  (NULL)\nGL Version:  (NULL)\n"
                             "GL Vendor:  (NULL)\nGLSL Version:  (NULL)\n";
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix. The lines between the head and the user's own text are left open, except for the one
    // about FBOs.
    EXPECT_EQ(message.rfind(head, 0), 0u) << message;
    EXPECT_NE(message.find("FBOs Supported:  0"), std::string::npos);
    EXPECT_TRUE(QString::fromStdString(message).endsWith("\n\nLine one\nx=1&y=2 + 100% done"));
    EXPECT_FALSE(fields[5].second.empty());
    EXPECT_NE(fields[5].second, "<not provided>");
    // The text is built again from the fields the server received, so the user was shown exactly
    // what arrived.
    EXPECT_EQ(shown, FeedbackForm::confirmationText(fields)) << "the confirmation showed what was sent";
    ASSERT_FALSE(answer.texts().isEmpty());
    EXPECT_TRUE(answer.texts().back().contains("Thank you for submitting")) << answer.texts().back().toStdString();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FeedbackFormTest, WithoutTheLogBoxTheLogIsNotProvided)
{
    testsupport::ModalAnswerer answer(QMessageBox::Ok);
    openOnServer();
    fillIn("no log please");
    send();
    const QList<QByteArray> posts = server.feedbackPosts();
    ASSERT_EQ(posts.size(), 1);
    const auto fields = decode(posts.front().mid(posts.front().indexOf('\n') + 1));
    ASSERT_EQ(fields.size(), 6u);
    EXPECT_EQ(fields[5].second, "<not provided>");
}

TEST(FeedbackLog, GoesUpTo999999Characters)
{
    // The limit itself still fits. One character more replaces the whole log with a marker and
    // does not cut it short; when the log is not wanted, its length plays no part.
    const std::string fits(999999, 'x'), over(1000000, 'x');
    EXPECT_EQ(FeedbackForm::logField(true, fits), fits);
    EXPECT_EQ(FeedbackForm::logField(true, over), "<too big!>");
    EXPECT_EQ(FeedbackForm::logField(false, fits), "<not provided>");
    EXPECT_EQ(FeedbackForm::logField(false, ""), "<not provided>");
}

TEST_F(FeedbackFormTest, NothingGoesWithoutSendAndConfirmation)
{
    testsupport::ModalAnswerer decline(QMessageBox::Cancel);
    openOnServer();
    fillIn("only if I say so");
    EXPECT_TRUE(find<QPushButton>("mSendButton")->isEnabled());
    // The confirmation is declined before the click returns, so the state can be checked at once
    // without waiting.
    find<QPushButton>("mSendButton")->click();
    EXPECT_FALSE(form->sending());
    EXPECT_TRUE(find<QPushButton>("mSendButton")->isEnabled());
    find<QPushButton>("mCancelButton")->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(server.feedbackPosts().isEmpty());
}

TEST_F(FeedbackFormTest, AnEmptyDescriptionIsRefused)
{
    testsupport::ModalAnswerer answer(QMessageBox::Ok);
    openOnServer();
    fillIn("");
    find<QPushButton>("mSendButton")->click();
    EXPECT_FALSE(form->sending());
    // One message only: the empty text is refused before any confirmation is asked for.
    ASSERT_EQ(answer.texts().size(), 1);
    EXPECT_TRUE(answer.texts().front().contains("Please enter some feedback"));
    EXPECT_TRUE(server.feedbackPosts().isEmpty());
}

TEST_F(FeedbackFormTest, AnUntrustedServerGetsNothingAndTheUserAnApology)
{
    testsupport::ModalAnswerer answer(QMessageBox::Ok);
    // The system's authorities alone do not know the test server's certificate.
    tolvar::NetworkTransport system;
    // Takes the place of the transport set in SetUp, which knows the test authority.
    HTTP::setTransport(&system);
    openOnServer();
    fillIn("to a stranger");
    send();
    EXPECT_TRUE(server.feedbackPosts().isEmpty());
    ASSERT_FALSE(answer.texts().isEmpty());
    EXPECT_TRUE(answer.texts().back().contains("problem submitting feedback")) << answer.texts().back().toStdString();
    EXPECT_TRUE(answer.texts().back().contains("help@example.org"));
    // The local transport ends with this function, while TearDown still has the form to destroy,
    // so the pointer goes back to the fixture's transport first.
    HTTP::setTransport(&mTransport);
}

TEST_F(FeedbackFormTest, APlainAddressTurnsSendingOff)
{
    testsupport::ModalAnswerer answer(QMessageBox::Ok);
    // The server's unencrypted port counts its requests, so a single attempt in the clear would
    // show up below.
    open("http://127.0.0.1:" + std::to_string(server.plainPort()));
    fillIn("in the clear");
    EXPECT_FALSE(find<QPushButton>("mSendButton")->isEnabled());
    EXPECT_TRUE(find<QLabel>("mStatusLabel")->text().contains("off"));
    // Called directly because a disabled button ignores click(). The handler has to refuse by
    // itself.
    form->sendButton();
    EXPECT_FALSE(form->sending());
    EXPECT_EQ(server.plainRequests(), 0);
    EXPECT_TRUE(server.feedbackPosts().isEmpty());
}

struct Address {
    const char* name;
    const char* text;
    bool valid;
    // The host and the port are compared only in rows marked valid; the others just fill the
    // places.
    const char* host;
    int port;
};

// googletest finds this function through the namespace of Address and prints the row's name in
// place of its raw bytes.
void PrintTo(const Address& a, std::ostream* os) { *os << a.name; }

class FeedbackAddress : public ::testing::TestWithParam<Address> {};

TEST_P(FeedbackAddress, OnlyAnHTTPSHostIsAnEndpoint)
{
    const Address& a = GetParam();
    const FeedbackForm::Endpoint e = FeedbackForm::parseEndpoint(a.text);
    EXPECT_EQ(e.valid, a.valid);
    if (a.valid) {
        EXPECT_EQ(e.host, a.host);
        EXPECT_EQ(e.port, a.port);
    }
}

// Without a port the address means 443, and a lone slash at the end is accepted. A longer path, a
// user, a query, another scheme or none at all makes it invalid. The names become part of the test
// names, so they must be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Table, FeedbackAddress,
    ::testing::Values(Address{"Empty", "", false, "", 0},
                      Address{"Host", "https://feedback.example", true, "feedback.example", 443},
                      Address{"HostAndSlash", "https://feedback.example/", true, "feedback.example", 443},
                      Address{"Port", "https://127.0.0.1:8443", true, "127.0.0.1", 8443},
                      Address{"PlainHTTP", "http://feedback.example", false, "", 0},
                      Address{"NoScheme", "feedback.example", false, "", 0},
                      Address{"WithPath", "https://feedback.example/other", false, "", 0},
                      Address{"WithUser", "https://me@feedback.example", false, "", 0},
                      Address{"WithQuery", "https://feedback.example?x=1", false, "", 0}),
    [](const ::testing::TestParamInfo<Address>& info) { return std::string(info.param.name); });

} // namespace

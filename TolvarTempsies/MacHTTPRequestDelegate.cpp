#include "TolvarTempsies/MacHTTPRequestDelegate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QNetworkReply>

namespace tolvar {
namespace {

bool isSuccess(int status) { return status >= 200 && status <= 299; }

} // namespace

MacHTTPRequestDelegate::MacHTTPRequestDelegate(int64_t maxBodySize)
    : mMaxBodySize(maxBodySize)
{
}

void MacHTTPRequestDelegate::attach(QNetworkReply* connection)
{
    mConnection = connection;
    connect(connection, &QNetworkReply::metaDataChanged, this, &MacHTTPRequestDelegate::onResponse);
    connect(connection, &QNetworkReply::readyRead, this, &MacHTTPRequestDelegate::onData);
    connect(connection, &QNetworkReply::finished, this, &MacHTTPRequestDelegate::onFinished);
}

void MacHTTPRequestDelegate::detach()
{
    if (mConnection)
        mConnection->disconnect(this);
    mConnection = nullptr;
}

bool MacHTTPRequestDelegate::finished() const { return mComplete.load() || mAbandoned.load(); }

void MacHTTPRequestDelegate::abandon()
{
    mAbandoned.store(true);
    // Any posted event ends the worker's wait for events; it then sees the flag.
    QCoreApplication::postEvent(this, new QEvent(QEvent::User));
}

HTTP::Result* MacHTTPRequestDelegate::completedResult()
{
    return mComplete.load(std::memory_order_acquire) ? &mResult : nullptr;
}

int MacHTTPRequestDelegate::statusCode() const
{
    return mConnection->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// A new response (also after a redirect) starts the body again. A successful one that
// announces more than the cap, or a transfer coding, fails before its body is read.
void MacHTTPRequestDelegate::onResponse()
{
    if (mComplete.load())
        return;
    mData.clear();
    const QVariant declared = mConnection->header(QNetworkRequest::ContentLengthHeader);
    const bool tooLong = declared.isValid() && declared.toLongLong() > mMaxBodySize;
    if (isSuccess(statusCode()) && (tooLong || mConnection->hasRawHeader("Transfer-Encoding")))
        fail();
}

void MacHTTPRequestDelegate::onData()
{
    if (mComplete.load())
        return;
    mData.append(mConnection->readAll());
    if (mData.size() > mMaxBodySize)
        fail();
}

void MacHTTPRequestDelegate::onFinished()
{
    if (mConnection->isOpen()) // an aborted connection has nothing left to read
        onData();
    if (mComplete.load())
        return;
    if (mConnection->error() != QNetworkReply::NoError || !isSuccess(statusCode())) {
        fail();
        return;
    }
    mData.append('\0');
    mResult.data = mData.constData();
    mResult.size = mData.size();
    mComplete.store(true, std::memory_order_release);
}

// The result keeps no data; the worker's loop ends and closes the connection.
void MacHTTPRequestDelegate::fail()
{
    mData = QByteArray();
    mComplete.store(true, std::memory_order_release);
}

} // namespace tolvar

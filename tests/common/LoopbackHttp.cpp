/*
 * A loopback HTTP server for tests that listens on a free local port and answers each request from
 * m_answers, a table keyed by request path. Each socket's bytes build up until the header block
 * ends; answer then adds the path to paths, keeps the request's User-Agent and Cookie values, and
 * replies with a status, a CSV content type, a cookie, an optional Location and a Content-Length
 * that the answer's mode may overstate. Every mode except NeverEnds closes the connection after
 * writing.
 */
#include "LoopbackHttp.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

TLoopbackHttp::TLoopbackHttp() : m_server(new QTcpServer(this))
{
    // Port 0 lets the system pick a free port; base() reads it back, so tests build their URLs
    // from base().
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            // Each connection is answered on every readyRead, and the socket deletes itself once
            // the peer disconnects.
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

TLoopbackHttp::~TLoopbackHttp() = default;

QString TLoopbackHttp::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort());
}

void TLoopbackHttp::answer(QTcpSocket *socket)
{
    // Bytes from earlier reads on this socket are kept in a dynamic property until the blank line
    // that ends the headers arrives.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    const qsizetype end = request.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("request", request);
        return;
    }
    // Cleared so a later request on the same socket starts from nothing.
    socket->setProperty("request", QByteArray());
    const QList<QByteArray> lines = request.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    const QByteArray path = first.value(1);
    paths << path;
    lastUserAgent.clear();
    lastCookie.clear();
    for (const QByteArray &line : lines) {
        const QByteArray lower = line.toLower();
        // Header names match case-insensitively; 11 and 7 are the lengths of user-agent: and
        // cookie:, and the values keep their own case.
        if (lower.startsWith("user-agent:"))
            lastUserAgent = line.mid(11).trimmed();
        if (lower.startsWith("cookie:"))
            lastCookie = line.mid(7).trimmed();
    }

    // An unregistered path gets a default 404 answer that is sent whole.
    const TAnswer found = m_answers.value(path, TAnswer{404, "Not Found", {}, TMode::Whole});
    qsizetype promised = found.Body.size();
    // CutShort promises 100 bytes more than it sends; NeverEnds promises twice the body plus 1000
    // and keeps the socket open, so a 50-byte body declares 150 or 1100.
    if (found.Mode == TMode::CutShort)
        promised += 100;
    else if (found.Mode == TMode::NeverEnds)
        promised = found.Body.size() * 2 + 1000;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(found.Status) + " X\r\n";
    head += "Content-Type: text/csv\r\nConnection: close\r\n";
    head += "Set-Cookie: visit=1; Path=/\r\n";
    if (!found.Location.isEmpty())
        head += "Location: " + found.Location + "\r\n";
    head += "Content-Length: " + QByteArray::number(promised) + "\r\n\r\n";
    socket->write(head + found.Body);
    if (found.Mode != TMode::NeverEnds)
        socket->disconnectFromHost();
}

#pragma once
// A small web server on 127.0.0.1 (port chosen by the system) for the tests
// and benchmarks of the price update: it answers GET requests by path from a
// table, in the same thread, so it runs while the run under test waits in
// its event loop. Nothing leaves the machine.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

class TLoopbackHttp : public QObject
{
public:
    enum class TMode {
        Whole,     // status, headers, the whole body, then the connection closes
        CutShort,  // Content-Length promises 100 bytes more than are sent
        NeverEnds, // headers and part of the body, then silence
    };
    struct TAnswer
    {
        int Status = 200;
        QByteArray Body;
        QByteArray Location; // for a redirect
        TMode Mode = TMode::Whole;
    };

    TLoopbackHttp();
    ~TLoopbackHttp() override;

    // "http://127.0.0.1:<port>"
    QString base() const;
    void serve(const QByteArray &path, const TAnswer &answer) { m_answers.insert(path, answer); }
    void serve(const QByteArray &path, const QByteArray &body)
    {
        serve(path, TAnswer{200, body, {}, TMode::Whole});
    }

    QList<QByteArray> paths;  // every path asked for, in order
    QByteArray lastUserAgent; // the User-Agent of the last request
    QByteArray lastCookie;    // the Cookie header of the last request

private:
    void answer(QTcpSocket *socket);

    QTcpServer *m_server;
    QHash<QByteArray, TAnswer> m_answers;
};

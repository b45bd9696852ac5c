#include "frame/IoError.h"

#include <QFileDevice>
#include <cerrno>
#include <cstring>

bool WriteAllBytes(QFileDevice &file, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 put = file.write(bytes.constData() + done, bytes.size() - done);
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}

bool FlushAllBytes(QFileDevice &file)
{
    // The first flush may hand over part of the buffer and fail without a
    // reason; the second meets the refusal itself.
    return file.flush() || file.flush();
}

QString FileErrorReason(const QFileDevice &file)
{
    if (file.error() == QFileDevice::NoError)
        return {};
    const QString reason = file.errorString();
    // Qt's placeholder when nothing was recorded tells the user nothing.
    if (reason.isEmpty() || reason == QLatin1String("Unknown error"))
        return SystemErrorReason();
    return reason;
}

QString SystemErrorReason()
{
    const int error = errno;
    return error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(error));
}

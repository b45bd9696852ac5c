/*
 * Picks and sizes the picture shown beside a month calendar for a given date. FindCalendarPicture
 * tries the names from CalendarPictureCandidates in order, and FitCalendarPicture scales the image
 * into the picture box. TCalendarPictures::refresh chains the two, using m_current to skip
 * reloading a picture that is already shown. The only state carried between calls is m_current.
 */
#include "frame/CalendarPictures.h"

#include "frame/NumberFormat.h"

#include <QFileInfo>
#include <algorithm>

QStringList CalendarPictureCandidates(const QString &folder, const QDate &date)
{
    const QString yyyy = QString::number(date.year());
    const QString mm = QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
    const QString dd = QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
    // The stems run from most to least specific: for 2024-03-07 they are 20240307, 20240300,
    // 20240000, 00000307, 00000300, 00000007 and 00, and the loop below tries .jpg before .bmp for
    // each.
    const QString stems[] = {yyyy + mm + dd,
                             yyyy + mm + QStringLiteral("00"),
                             yyyy + QStringLiteral("0000"),
                             QStringLiteral("0000") + mm + dd,
                             QStringLiteral("0000") + mm + QStringLiteral("00"),
                             QStringLiteral("000000") + dd,
                             QStringLiteral("00")};
    QStringList names;
    for (const QString &stem : stems) {
        names << folder + stem + QStringLiteral(".jpg");
        names << folder + stem + QStringLiteral(".bmp");
    }
    return names;
}

QString FindCalendarPicture(const QString &folder, const QDate &date)
{
    if (!date.isValid())
        return {};
    for (const QString &name : CalendarPictureCandidates(folder, date)) {
        if (QFileInfo(name).isFile())
            return name;
    }
    return {};
}

TPictureSize FitCalendarPicture(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    // For 400 by 300, ratio is 0.75, so w becomes 209 and h rounds 156.75 up to 157. That
    // overflows the box, so h becomes 156 and w becomes round(156 / 0.75), which is 208.
    const double ratio = double(height) / double(width);
    int w = std::min(width, kPictureBoxWidth);
    int h = RoundToInt(w * ratio);
    if (h > kPictureBoxHeight) {
        h = kPictureBoxHeight;
        w = RoundToInt(kPictureBoxHeight / ratio);
    }
    // A sliver of a picture still shows as one pixel rather than vanishing.
    return {std::max(w, 1), std::max(h, 1)};
}

QDate CalendarPageDate(const QDate &selected, int year, int month)
{
    if (selected.isValid() && selected.year() == year && selected.month() == month)
        return selected;
    const QDate first(year, month, 1);
    if (!first.isValid())
        return selected;
    // Selecting Jan 31 and paging to a 28-day February gives day min(31, 28), which is 28.
    return QDate(year, month, std::min(selected.isValid() ? selected.day() : 1, first.daysInMonth()));
}

TPictureRefresh TCalendarPictures::refresh(const QString &folder, const QDate &date)
{
    TPictureRefresh r;
    if (folder.isEmpty()) {
        r.Kind = TPictureRefresh::NoFolder;
        r.FormWidth = kCalendarOnlyWidth;
        return r;
    }
    const QString path = FindCalendarPicture(folder, date);
    // Only a non-empty path can match, so a cleared m_current never makes a missing picture count
    // as Unchanged. In that case FormWidth stays 0 and the image is not reloaded.
    if (!path.isEmpty() && path == m_current) {
        r.Kind = TPictureRefresh::Unchanged;
        r.Path = path;
        return r;
    }
    QImage image;
    // A picture that cannot be decoded is treated as missing rather than
    // stopping the calendar with an error for every day it would be shown.
    if (!path.isEmpty())
        image.load(path);
    const TPictureSize size = FitCalendarPicture(image.width(), image.height());
    // Every failure path clears m_current, so the next day that does have a picture loads it
    // again.
    if (path.isEmpty() || image.isNull() || size.Width <= 0 || size.Height <= 0) {
        m_current.clear();
        r.Kind = TPictureRefresh::NoPicture;
        r.FormWidth = kCalendarOnlyWidth;
        return r;
    }
    m_current = path;
    r.Kind = TPictureRefresh::Loaded;
    r.Path = path;
    r.Image = image;
    r.Size = size;
    r.FormWidth = size.Width + kPictureExtraWidth;
    return r;
}

/*
 * Implements the page model and its drawing targets. TReports turns inch positions and point sizes
 * into device pixels of whatever target Begin was handed, and keeps the current line's top in m_y.
 * It breaks pages by asking the target to end one and then writing the standard header.
 * TPreviewImageTarget paints each page into a white image and saves it as a numbered JPEG when the
 * page ends, while TRecordingTarget only lists each primitive. The first error is kept and stops
 * all further drawing until End reports it through the talk.
 */
#include "reports/Reports.h"

#include "frame/RunTalk.h"

#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace {

const QString kFontName = QStringLiteral("Times New Roman");

// The font's height in device pixels for a size in points, rounded the way
// the printer drivers size fonts.
int fontPixels(int points, int resolution)
{
    // Rounds points × resolution / 72 to the nearest pixel: 10 points at 96 dpi gives (960 + 36) /
    // 72 = 13. The 64-bit product keeps high resolutions from overflowing.
    return int((int64_t(points) * resolution + 36) / 72);
}

// trunc(resolution × inches); NaN and far-off positions end at the edges.
int truncPixels(int resolution, double inches)
{
    // At 96 dpi, 8.5 inches gives 816 and 11 inches gives 1056. Negative values and minus infinity
    // clamp to 0, and anything above a billion clamps to a billion, so the int cast stays in
    // range.
    const double px = std::trunc(resolution * inches);
    if (std::isnan(px) || px < 0)
        return 0;
    if (px > 1e9)
        return 1000000000;
    return int(px);
}

} // namespace

QColor ReportColor(uint32_t colour)
{
    // The low byte is red, the next is green, then blue; the top byte is ignored, so 0x0000FF is
    // pure red.
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

// ---- painter targets -------------------------------------------------------

void TPainterTarget::Text(int x, int top, const QString &text, const QFont &font, const QColor &colour)
{
    QPainter *p = painter();
    if (!p)
        return;
    p->setFont(font);
    p->setPen(colour);
    p->setBackgroundMode(Qt::TransparentMode);
    // The target receives the top of the letters, but drawText places the baseline, so the font's
    // ascent is added.
    p->drawText(QPoint(x, top + QFontMetrics(font).ascent()), text);
}

void TPainterTarget::Fill(const QRect &band, const QColor &colour)
{
    if (QPainter *p = painter())
        p->fillRect(band, colour);
}

void TPainterTarget::Line(const QPoint &from, const QPoint &to, const QPen &pen)
{
    if (QPainter *p = painter()) {
        p->setPen(pen);
        p->drawLine(from, to);
    }
}

void TPainterTarget::Picture(const QRect &band, const TReportPicture &paint)
{
    QPainter *p = painter();
    // No painter, or an empty paint function, draws nothing.
    if (!p || !paint)
        return;
    // Maps logical pixels at 96 an inch to device pixels: at 600 dpi sx is 6.25, so a 625-pixel
    // band reaches `paint` as 100 logical pixels.
    const double sx = ResolutionX() / 96.0, sy = ResolutionY() / 96.0;
    // save and restore keep the clip and transform from reaching later primitives.
    p->save();
    p->setClipRect(band);
    p->translate(band.topLeft());
    p->scale(sx, sy);
    paint(*p, QSizeF(band.width() / sx, band.height() / sy));
    p->restore();
}

TPreviewImageTarget::TPreviewImageTarget(const QString &folder, int resolution)
    : m_folder(folder), m_resolution(resolution > 0 ? resolution : 96)
{
}

TPreviewImageTarget::~TPreviewImageTarget()
{
    // A painter still active on the image is ended before the target goes away.
    if (m_painter)
        m_painter->end();
}

int TPreviewImageTarget::PageWidth() const
{
    return truncPixels(m_resolution, 8.5);
}

int TPreviewImageTarget::PageHeight() const
{
    return truncPixels(m_resolution, 11);
}

QString TPreviewImageTarget::pageFile(int page) const
{
    // Page 3 becomes "3.jpg" inside the folder.
    return QDir(m_folder).filePath(QString::number(page) + QStringLiteral(".jpg"));
}

void TPreviewImageTarget::newSheet()
{
    // The old painter must let go of the image before the image is replaced.
    m_painter.reset();
    m_image = QImage(PageWidth(), PageHeight(), QImage::Format_RGB32);
    // The resolution is stored in the image: 96 dpi gives round(96 / 0.0254) = 3780 dots per
    // metre.
    const int perMetre = int(std::lround(m_resolution / 0.0254));
    m_image.setDotsPerMeterX(perMetre);
    m_image.setDotsPerMeterY(perMetre);
    m_image.fill(Qt::white);
    m_painter = std::make_unique<QPainter>(&m_image);
}

bool TPreviewImageTarget::Start(QString &error)
{
    // The folder is not created here; an empty or absent folder stops the run before any page
    // exists.
    if (m_folder.isEmpty() || !QDir(m_folder).exists()) {
        error = QStringLiteral("The folder for the preview pages could not be made: %1").arg(m_folder);
        return false;
    }
    newSheet();
    return true;
}

bool TPreviewImageTarget::store(int page, QString &error)
{
    // Painting is ended before saving so that everything drawn is in the image.
    if (m_painter)
        m_painter->end();
    m_painter.reset();
    const QString file = pageFile(page);
    // A null image counts as a write failure, the same as a failed save.
    if (m_image.isNull() || !m_image.save(file, "JPG")) {
        error = QStringLiteral("The preview page could not be written to %1").arg(file);
        return false;
    }
    return true;
}

bool TPreviewImageTarget::EndPage(int page, QString &error)
{
    if (!store(page, error))
        return false;
    // A new sheet follows only a saved page; after a failure the painter stays null and further
    // drawing is ignored.
    newSheet();
    return true;
}

bool TPreviewImageTarget::Finish(int page, QString &error)
{
    // The last page is stored with no new sheet after it.
    return store(page, error);
}

// ---- recording target ------------------------------------------------------

TRecordingTarget::TRecordingTarget(int resolution, int leftOffset, int pageWidth, int pageHeight)
    : m_resolution(resolution), m_leftOffset(leftOffset),
      m_width(pageWidth >= 0 ? pageWidth : truncPixels(resolution, 8.5)),
      m_height(pageHeight >= 0 ? pageHeight : truncPixels(resolution, 11))
{
}

bool TRecordingTarget::Start(QString &error)
{
    // Resets the page counter so a reused recorder tags items from page 1 again.
    m_page = 1;
    if (!failStartWith.isEmpty()) {
        error = failStartWith;
        return false;
    }
    return true;
}

bool TRecordingTarget::EndPage(int page, QString &error)
{
    TRecordedItem item;
    item.kind = TRecordedItem::PageEnd;
    item.page = page;
    items.append(item);
    // The PageEnd item is recorded even for the refused page, and m_page then stays on that page.
    if (page == failAtPage) {
        error = QStringLiteral("page %1 refused").arg(page);
        return false;
    }
    m_page = page + 1;
    return true;
}

bool TRecordingTarget::Finish(int page, QString &error)
{
    (void)error;
    TRecordedItem item;
    item.kind = TRecordedItem::PageEnd;
    item.page = page;
    items.append(item);
    // Finish never fails; it records the last page's end and marks the run finished.
    finished = true;
    return true;
}

void TRecordingTarget::Text(int x, int top, const QString &text, const QFont &font, const QColor &colour)
{
    TRecordedItem item;
    item.kind = TRecordedItem::Text;
    item.page = m_page;
    item.x = x;
    item.y = top;
    item.text = text;
    item.pixelSize = font.pixelSize();
    item.bold = font.bold();
    item.colour = colour;
    items.append(item);
}

void TRecordingTarget::Fill(const QRect &band, const QColor &colour)
{
    TRecordedItem item;
    item.kind = TRecordedItem::Fill;
    item.page = m_page;
    item.x = band.left();
    item.y = band.top();
    // x2 and y2 are left + width and top + height, one past the band.
    item.x2 = band.left() + band.width();
    item.y2 = band.top() + band.height();
    item.colour = colour;
    items.append(item);
}

void TRecordingTarget::Picture(const QRect &band, const TReportPicture &paint)
{
    TRecordedItem item;
    item.kind = TRecordedItem::Picture;
    item.page = m_page;
    item.x = band.left();
    item.y = band.top();
    item.x2 = band.left() + band.width();
    item.y2 = band.top() + band.height();
    items.append(item);
    QImage image(band.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (paint) {
        QPainter p(&image);
        // One factor scales both axes, because this target has a single resolution.
        const double sx = m_resolution / 96.0;
        p.scale(sx, sx);
        paint(p, QSizeF(band.width() / sx, band.height() / sx));
    }
    pictures.append(image);
}

void TRecordingTarget::Line(const QPoint &from, const QPoint &to, const QPen &pen)
{
    TRecordedItem item;
    item.kind = TRecordedItem::Line;
    item.page = m_page;
    item.x = from.x();
    item.y = from.y();
    item.x2 = to.x();
    item.y2 = to.y();
    item.colour = pen.color();
    items.append(item);
}

QStringList TRecordingTarget::texts(int page) const
{
    QStringList out;
    for (const TRecordedItem &item : items)
        if (item.kind == TRecordedItem::Text && item.page == page)
            out << item.text;
    return out;
}

// ---- page model ------------------------------------------------------------

bool TReports::Begin(TReportTarget *target, TRunTalk *talk)
{
    // Every field is reset so one TReports can serve several runs; the count starts at 1 because
    // the header written below belongs to page 1.
    m_target = target;
    m_talk = talk;
    m_error.clear();
    m_y = 0;
    m_pageCount = 1;
    m_textOffset = 0;
    m_pageWidth = 0;
    m_fresh = false;
    m_inHeader = false;
    m_pen = QPen(Qt::black, 1, Qt::SolidLine);
    if (!m_target) {
        fail(QStringLiteral("No printer or preview page to write the report on."));
        return false;
    }
    QString error;
    if (!m_target->Start(error)) {
        fail(error);
        return false;
    }
    // The page width is read once and used by PixelX to clamp positions.
    m_pageWidth = m_target->PageWidth();
    pageHeader();
    // The header itself can fail when the page is too small.
    return !Failed();
}

bool TReports::End()
{
    if (m_target) {
        QString error;
        // A failed printer document is still ended so that nothing half
        // made is left open; its error is the one reported.
        if (!m_target->Finish(m_pageCount, error) && !Failed())
            fail(error);
    }
    // The target is dropped even after a failure, so later drawing calls do nothing.
    m_target = nullptr;
    // This is where the single error message is shown, whichever step failed first.
    if (Failed() && m_talk)
        m_talk->error(m_error);
    return !Failed();
}

void TReports::fail(const QString &error)
{
    // Only the first error is kept; an empty message is replaced with a general one.
    if (m_error.isEmpty())
        m_error = error.isEmpty() ? QStringLiteral("The report could not be written.") : error;
}

void TReports::SetFont(int size, uint32_t colour, bool bold)
{
    const int resolution = m_target ? m_target->ResolutionY() : 96;
    const int height = std::max(1, fontPixels(size, resolution));
    m_font = QFont(kFontName);
    m_font.setPixelSize(height);
    m_font.setBold(bold);
    m_colour = ReportColor(colour);
    // At 96 dpi, a 10-point font is 13 px with offset (13 − 10) / 4 = 0; at 600 dpi it is 83 px
    // with offset 73 / 4 = 18.
    m_textOffset = (height - size) / 4;
    // The offset moves the text down inside its line; the line grows by the
    // same amount so that descenders stay above the rule under the line at
    // printer resolutions, where the offset is tens of pixels.
    m_lineHeight = QFontMetrics(m_font).height() + m_textOffset;
}

void TReports::SetPen(int width, uint32_t colour)
{
    // A negative width becomes 0, which a QPen draws as a one-pixel cosmetic line.
    m_pen = QPen(ReportColor(colour), std::max(0, width), Qt::SolidLine);
}

int TReports::PixelX(double inches) const
{
    const int resolution = m_target ? m_target->ResolutionX() : 96;
    const int offset = m_target ? m_target->LeftOffset() : 0;
    // Positions are measured from the paper's edge but drawn from the printable area: 1 inch at
    // 600 dpi with a 25-pixel margin gives 575.
    int px = truncPixels(resolution, inches) - offset;
    if (px < 0)
        px = 0;
    // The right clamp applies only once Begin has read a page width.
    if (m_pageWidth > 0 && px > m_pageWidth)
        px = m_pageWidth;
    return px;
}

int TReports::textWidth(const QString &text) const
{
    return QFontMetrics(m_font).horizontalAdvance(text);
}

void TReports::text(const QString &text, int x)
{
    if (drawing())
        m_target->Text(x, m_y + m_textOffset, text, m_font, m_colour);
}

void TReports::TextLeft(const QString &text, double x)
{
    this->text(text, PixelX(x));
}

void TReports::TextRight(const QString &text, double x)
{
    // The text ends at x, so its right edge lines up.
    this->text(text, PixelX(x) - textWidth(text));
}

void TReports::TextCentered(const QString &text, double right, double left)
{
    const int l = PixelX(left);
    const int r = PixelX(right);
    // Midpoint minus half the text's width: 0.5 and 8 inches at 96 dpi give 48 and 768, so the
    // midpoint is 408, and a 100-pixel text starts at 358.
    this->text(text, l + (r - l) / 2 - textWidth(text) / 2);
}

void TReports::ShadeLine(uint32_t colour, double right, double left)
{
    if (!drawing())
        return;
    const int l = PixelX(left);
    const int r = PixelX(right);
    // The band covers the current line from m_y down one line height.
    m_target->Fill(QRect(l, m_y, r - l, m_lineHeight), ReportColor(colour));
}

void TReports::VerticalRule(double x)
{
    if (!drawing())
        return;
    const int px = PixelX(x);
    m_target->Line(QPoint(px, m_y), QPoint(px, m_y + m_lineHeight), m_pen);
}

void TReports::HorizontalRule(bool atTop, double right, double left)
{
    if (!drawing())
        return;
    // atTop draws along the line's top edge; otherwise it draws along its bottom edge, one line
    // height lower.
    const int y = atTop ? m_y : m_y + m_lineHeight;
    m_target->Line(QPoint(PixelX(left), y), QPoint(PixelX(right), y), m_pen);
}

void TReports::Picture(double left, double right, int lines, const TReportPicture &paint)
{
    if (!drawing() || lines <= 0)
        return;
    // On a fresh page the picture is placed even when it is taller than the room left, so an
    // oversize picture cannot start page after page.
    const int height = lines * m_lineHeight;
    // A picture is never cut by the page's end: it starts a page when it
    // would run into the margin, as a line would.
    if (!m_fresh && m_y + height >= m_target->PageHeight() - m_lineHeight)
        NewPage();
    // NewPage may have failed, and then nothing is drawn.
    if (!drawing())
        return;
    const int l = PixelX(left);
    const int r = PixelX(right);
    m_target->Picture(QRect(l, m_y, r - l, height), paint);
}

void TReports::NewLine()
{
    if (!drawing())
        return;
    m_y += m_lineHeight;
    // The header's own lines never break a page: a page too small for it is
    // refused once the header is written.
    if (m_inHeader)
        return;
    // With a line height of 15 on a 1056-pixel page, a line whose top is below 1041 stays and
    // clears the fresh flag; a top at 1041 or more starts a new page.
    if (m_y < m_target->PageHeight() - m_lineHeight)
        m_fresh = false;
    else
        NewPage();
}

void TReports::NewPage()
{
    // Page breaks are ignored while the header is being written.
    if (!drawing() || m_inHeader)
        return;
    QString error;
    // On failure, the page count and y stay as they are and all drawing stops.
    if (!m_target->EndPage(m_pageCount, error)) {
        fail(error);
        return;
    }
    m_y = 0;
    ++m_pageCount;
    pageHeader();
}

void TReports::pageHeader()
{
    // The progress text reads like "Sending Page: 2 To Printer."
    if (m_talk)
        m_talk->progress(QStringLiteral("Sending Page: ") + QString::number(m_pageCount) + QStringLiteral(" To") +
                         (m_target->IsPrinter() ? QStringLiteral(" Printer.") : QStringLiteral(" Preview.")));
    // This flag keeps the header's NewLine calls from breaking the page.
    m_inHeader = true;
    SetFont(24, 0x000000, false);
    TextCentered(QStringLiteral("The Quorvane"), 8, 0.5);
    NewLine();
    SetFont(14, 0x000000, false);
    TextCentered(QStringLiteral("Version 3.1"), 8, 0.5);
    NewLine();
    SetFont(10, 0x000000, false);
    // A blank 10-point line ends the header and leaves 10 points as the font the report starts
    // with.
    NewLine();
    m_inHeader = false;
    // The page stays fresh until the report advances a line.
    m_fresh = true;
    // Every page must take at least one line below its header; otherwise
    // each line would start a page of its own without end.
    if (m_y + m_lineHeight >= m_target->PageHeight() - m_lineHeight)
        fail(QStringLiteral("The page is too small to hold the page header and one line of the report."));
}

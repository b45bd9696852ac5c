#pragma once
// A report page for tests that reads in lines instead of pixels. It writes
// through the real page model on a recording target, sized so that a page
// holds `linesPerPage` lines counted from the top (the three header lines
// included), so the page breaks, the page header and the fresh-page flag are
// the page model's own. Every call is written down with the page and the
// line (0 = the top) it landed on, as the page model placed it.

#include "reports/ReportPage.h"
#include "reports/Reports.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

struct TLineItem
{
    int page = 0;
    int line = 0;
    QString kind; // "L", "R", "C", "shade", "vrule", "top", "bottom"
    QString text;
    double x = 0;    // the position of left/right texts and vertical rules; right edge otherwise
    double left = 0; // the left edge of centred texts, shades and horizontal rules
    uint32_t colour = 0;
    bool bold = false;
};

class TLinePage : public TReportPage
{
public:
    explicit TLinePage(int linesPerPage = 60)
    {
        // The header's height and a 10-point line, measured on the model.
        {
            TRecordingTarget probe(kResolution, 0, kPageWidth, 100000);
            TReports measure;
            measure.Begin(&probe, nullptr);
            m_headerBottom = measure.Y();
            m_lineHeight = measure.LineHeight();
            measure.End();
        }
        target = std::make_unique<TRecordingTarget>(
            kResolution, 0, kPageWidth, m_headerBottom + (linesPerPage - kHeaderLines) * m_lineHeight);
        model.Begin(target.get(), nullptr);
        header();
    }

    void SetFont(int size, uint32_t colour, bool bold) override
    {
        model.SetFont(size, colour, bold);
        m_colour = colour;
        m_bold = bold;
    }
    void SetPen(int width, uint32_t colour) override
    {
        model.SetPen(width, colour);
        penWidth = width;
        penColour = colour;
    }
    void TextLeft(const QString &text, double x) override
    {
        model.TextLeft(text, x);
        add("L", text, x, 0);
    }
    void TextRight(const QString &text, double x) override
    {
        model.TextRight(text, x);
        add("R", text, x, 0);
    }
    void TextCentered(const QString &text, double right, double left) override
    {
        model.TextCentered(text, right, left);
        add("C", text, right, left);
    }
    void ShadeLine(uint32_t colour, double right, double left) override
    {
        model.ShadeLine(colour, right, left);
        add("shade", {}, right, left);
        items.last().colour = colour;
    }
    void VerticalRule(double x) override
    {
        model.VerticalRule(x);
        add("vrule", {}, x, 0);
    }
    void Picture(double left, double right, int lines, const TReportPicture &paint) override
    {
        model.Picture(left, right, lines, paint);
        add("picture", QString::number(lines), right, left);
    }
    void HorizontalRule(bool atTop, double right, double left) override
    {
        model.HorizontalRule(atTop, right, left);
        add(atTop ? "top" : "bottom", {}, right, left);
    }
    void NewLine() override
    {
        const int page = model.PageNumber();
        model.NewLine();
        if (model.PageNumber() != page)
            header();
    }
    void NewPage() override
    {
        const int page = model.PageNumber();
        model.NewPage();
        if (model.PageNumber() != page)
            header();
    }
    int PageNumber() const override { return model.PageNumber(); }
    bool FreshPage() const override { return model.FreshPage(); }

    // Texts of one line in the order written, each as "text@x" (right-aligned
    // texts as "text@x>" and centred ones as "text@left-right").
    QStringList texts(int page, int line) const
    {
        QStringList out;
        for (const TLineItem &i : items) {
            if (i.page != page || i.line != line)
                continue;
            if (i.kind == "L")
                out << QStringLiteral("%1@%2").arg(i.text).arg(i.x);
            else if (i.kind == "R")
                out << QStringLiteral("%1@%2>").arg(i.text).arg(i.x);
            else if (i.kind == "C")
                out << QStringLiteral("%1@%2-%3").arg(i.text).arg(i.left).arg(i.x);
        }
        return out;
    }
    // The positions of the vertical rules of one line, in the order drawn.
    QList<double> rules(int page, int line) const
    {
        QList<double> out;
        for (const TLineItem &i : items)
            if (i.page == page && i.line == line && i.kind == "vrule")
                out << i.x;
        return out;
    }
    QStringList kinds(int page, int line) const
    {
        QStringList out;
        for (const TLineItem &i : items)
            if (i.page == page && i.line == line && i.kind != "L" && i.kind != "R" && i.kind != "C")
                out << QStringLiteral("%1 %2-%3").arg(i.kind).arg(i.left).arg(i.x);
        return out;
    }
    const TLineItem *find(const QString &text, int nth = 0) const
    {
        for (const TLineItem &i : items)
            if (i.text == text && nth-- == 0)
                return &i;
        return nullptr;
    }
    int count(const QString &text) const
    {
        int n = 0;
        for (const TLineItem &i : items)
            n += i.text == text;
        return n;
    }
    int lastLine(int page) const
    {
        int last = -1;
        for (const TLineItem &i : items)
            if (i.page == page)
                last = std::max(last, i.line);
        return last;
    }

    QList<TLineItem> items;
    int penWidth = 0;
    uint32_t penColour = 0xFFFFFFFF;
    std::unique_ptr<TRecordingTarget> target;
    TReports model;

private:
    static constexpr int kResolution = 96;
    static constexpr int kPageWidth = 816; // 8.5 in
    static constexpr int kHeaderLines = 3;

    // The line the page model is on: the header's three, then one per line
    // height below it.
    int line() const
    {
        const int below = model.Y() - m_headerBottom;
        return below < 0 ? 0 : kHeaderLines + below / m_lineHeight;
    }
    void add(const char *kind, const QString &text, double x, double left)
    {
        TLineItem i;
        i.page = model.PageNumber();
        i.line = line();
        i.kind = QString::fromLatin1(kind);
        i.text = text;
        i.x = x;
        i.left = left;
        i.colour = m_colour;
        i.bold = m_bold;
        items << i;
    }
    // The page model has written a page's header: note its two texts where
    // they stand, as the reports' own lines are noted.
    void header()
    {
        for (const char *text : {"The Quorvane", "Version 3.1"}) {
            TLineItem i;
            i.page = model.PageNumber();
            i.line = text[0] == 'T' ? 0 : 1;
            i.kind = QStringLiteral("C");
            i.text = QString::fromLatin1(text);
            i.x = 8;
            i.left = 0.5;
            items << i;
        }
        m_colour = 0;
        m_bold = false;
    }

    int m_headerBottom = 0;
    int m_lineHeight = 1;
    uint32_t m_colour = 0;
    bool m_bold = false;
};

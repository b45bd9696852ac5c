#pragma once
// The "Portfolio Returns" window of the current portfolio: a period (two
// date boxes and presets), a grid of the returns per security with the total,
// and the chart of value and amount invested. It reads the portfolio's files
// when it is shown or activated (they may have changed meanwhile) and
// recomputes from what it read when the period changes. Copy puts the grid
// (text and HTML) and the chart (a picture) on the clipboard; Print and
// Preview go through the report page model. At most one is open.

#include "portfolio/Returns.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class TDateBox;

class TReturnsChartView : public QWidget
{
    Q_OBJECT
public:
    explicit TReturnsChartView(QWidget *parent = nullptr);
    void setPoints(const QVector<TReturnsPoint> &points);
    // The chart on white at `size` logical pixels and the given pixel ratio.
    QImage picture(const QSize &size, qreal pixelRatio) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVector<TReturnsPoint> m_points;
};

class TReturnsForm : public QWidget
{
    Q_OBJECT
public:
    TReturnsForm(const QString &portfolioFileName, const QString &portfolioName, QWidget *parent = nullptr);
    ~TReturnsForm() override;

    // Reads the files afresh and recomputes.
    void Reload();
    const QString &portfolioFileName() const { return m_fileName; }
    // Recomputes the period from what was read.
    void Recompute();
    void PresetChanged(int index);
    void CopyBtnClick();
    void PrintBtnClick();
    void PreviewBtnClick();

    const TReturns &returns() const { return m_returns; }
    QString cellText(int row, int column) const;
    bool cellRed(int row, int column) const;

    QLabel *PortfolioLabel = nullptr, *NoteLabel = nullptr;
    TDateBox *FromDate = nullptr, *ToDate = nullptr;
    QComboBox *PresetBox = nullptr;
    QTableWidget *ReturnsGrid = nullptr;
    TReturnsChartView *ReturnsChart = nullptr;
    QPushButton *CopyBtn = nullptr, *PrintBtn = nullptr, *PreviewBtn = nullptr, *CloseBtn = nullptr;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void fillGrid();
    void print(bool preview);

    QString m_fileName, m_name;
    TReturnsInput m_input;
    TReturns m_returns;
    bool m_read = false;
    bool m_settingDates = false;
};

// Opens the window for the current portfolio, or brings the open one
// forward (reloaded). Nothing when there is no current portfolio.
void OpenReturnsWindow(QWidget *owner);
TReturnsForm *ReturnsWindow();
void CloseReturnsWindow();

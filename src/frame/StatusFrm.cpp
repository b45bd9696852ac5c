/*
 * TStatusForm is a fixed-size window with a progress bar used as a busy indicator and a wrapped,
 * centred message. TStatusTalk owns one for the length of a run: it creates it with the caption
 * and first message and starts the busy bar. It shows the window at once or at the first progress
 * call, and hides it before passing errors and information on to TRunTalk. On destruction it
 * closes and deletes the window.
 */
#include "frame/StatusFrm.h"

#include "frame/Messages.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

TStatusForm::TStatusForm(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("StatusForm"));
    setWindowTitle(kAppTitle);
    setFixedSize(397, 150);
    Animate1 = new QProgressBar(this);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    // The bar is centred in the 397-wide window: (397 - 272) / 2 = 62.
    Animate1->setGeometry((397 - 272) / 2, 8, 272, 20);
    Animate1->setTextVisible(false);
    // A range of 0..1 at value 0 shows an empty, still bar until the animation is made active.
    Animate1->setRange(0, 1);
    Animate1->setValue(0);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(6, 76, 385, 57);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    QFont f(QStringLiteral("Times New Roman"));
    f.setPixelSize(13);
    Label1->setFont(f);
    if (QScreen *s = QApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TStatusForm::setMessage(const QString &message)
{
    Label1->setText(message);
    // repaint draws the new text immediately rather than waiting for the event loop.
    Label1->repaint();
}

QString TStatusForm::message() const
{
    return Label1->text();
}

void TStatusForm::setAnimationActive(bool active)
{
    // A range of 0..0 makes the bar run as a busy indicator.
    Animate1->setRange(0, active ? 0 : 1);
}

void TStatusForm::setAnimationVisible(bool visible)
{
    Animate1->setVisible(visible);
}

void TStatusForm::setMessageFontSize(int points)
{
    QFont f = Label1->font();
    f.setPointSize(points);
    Label1->setFont(f);
}

TStatusTalk::TStatusTalk(QWidget *owner, const QString &caption, const QString &firstMessage, TShow show)
    : m_form(new TStatusForm(owner))
{
    m_form->setWindowTitle(caption);
    m_form->setAnimationActive(true);
    m_form->setMessage(firstMessage);
    // Without ShowNow, the window stays hidden until the first progress call.
    if (show == ShowNow) {
        m_form->show();
        m_form->repaint();
    }
}

TStatusTalk::~TStatusTalk()
{
    m_form->close();
    delete m_form;
}

void TStatusTalk::progress(const QString &message)
{
    // This also brings the window back after error or information has hidden it.
    if (m_form->isHidden())
        m_form->show();
    m_form->setMessage(message);
    // Pending events are handled so the window paints and the busy bar moves, while clicks and
    // keys stay excluded during the run.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TStatusTalk::error(const QString &text)
{
    // The status window is hidden before the message is shown; the next progress call shows it
    // again.
    m_form->hide();
    TRunTalk::error(text);
}

void TStatusTalk::information(const QString &text)
{
    m_form->hide();
    TRunTalk::information(text);
}

/*
 * Connects the portfolio access check and window opening to the user interface. One replaceable
 * opener, once installed, takes over from the default opening of the current portfolio's window.
 */
#include "portfolio/PortfolioAccessUi.h"

#include "frame/Stockcfg.h"
#include "portfolio/Passwordfrm.h"
#include "portfolio/portfoliofrm.h"

namespace {
TPortfolioWindowOpener g_opener;
}

bool CurrentPortfolioAccessAllowed(QWidget *owner)
{
    TAccessTalkUi talk(owner);
    return CheckCurrentPortfolioAccess(CurrentPortfolio, talk);
}

void SetPortfolioWindowOpener(TPortfolioWindowOpener opener)
{
    g_opener = std::move(opener);
}

void OpenCurrentPortfolioWindow(QWidget *owner)
{
    // An installed opener replaces the default path entirely, even when no portfolio file is set.
    if (g_opener) {
        g_opener(owner);
        return;
    }
    // The current portfolio has passed its access check when it was chosen.
    if (!CurrentPortfolio.FileName.isEmpty())
        OpenPortfolioWindow(owner, CurrentPortfolio);
}

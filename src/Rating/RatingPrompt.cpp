// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatingPrompt.h"

#include "Basics/Saturating.h"
#include "Basics/WebPage.h"
#include "Platform/Endpoints.h"
#include "Platform/Settings.h"

namespace Linkpace {

RatingPrompt::RatingPrompt(UserDefaults &defaults) : m_defaults(defaults) { }

bool RatingPrompt::checkRating()
{
    // Without a review page the like answer would open nothing and still end the prompts.
    const std::optional<QUrl> reviewPage = Endpoints(m_defaults).url(Endpoints::StoreReviewUrl);
    // This check comes first, so without a usable page the counters are neither read nor raised.
    if (!reviewPage || !isWebPageUrl(*reviewPage))
        return false;
    const qint64 tests = Settings::of(m_defaults).testSpeedCounter();
    // asked is the number this showing would make. The saturating add stops a huge stored value
    // from wrapping. After one showing, asked is 2, so the prompt is due once tests reaches 4.
    const qint64 asked = saturatingAdd(Settings::of(m_defaults).alreadyAskedRatingCounter(), 1);
    if (tests < saturatingMultiply(2, asked) || Settings::of(m_defaults).alreadyRated())
        return false;
    // The counter is raised only when the prompt will be shown. A false result saves nothing.
    Settings::of(m_defaults).setAlreadyAskedRatingCounter(asked);
    m_defaults.synchronize();
    return true;
}

void RatingPrompt::handleRatingResponse(RatingResponse response)
{
    switch (response) {
    case RatingResponse::like:
        requestAppReview();
        break;
    case RatingResponse::dislike:
        openWebPage(Endpoints(m_defaults).url(Endpoints::ContactUrl));
        break;
    }
    // This runs after either branch, whatever the open did, so the prompt ends for good.
    Settings::of(m_defaults).setAlreadyRated(true);
    m_defaults.synchronize();
}

void RatingPrompt::requestAppReview()
{
    openWebPage(Endpoints(m_defaults).url(Endpoints::StoreReviewUrl));
}

} // namespace Linkpace

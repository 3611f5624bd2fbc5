// SPDX-License-Identifier: GPL-3.0-or-later
#include "RatingPrompt.h"

#include "Basics/Saturating.h"
#include "Basics/WebPage.h"
#include "Platform/Endpoints.h"
#include "Platform/UserDefaults.h"

namespace Linkpace {

namespace {
const QString kTestSpeedCounter = QStringLiteral("testSpeedCounter");
const QString kAlreadyAskedRatingCounter = QStringLiteral("alreadyAskedRatingCounter");
const QString kAlreadyRated = QStringLiteral("alreadyRated");
} // namespace

RatingPrompt::RatingPrompt(UserDefaults &defaults) : m_defaults(defaults) { }

bool RatingPrompt::checkRating()
{
    // Without a review page the like answer would open nothing and still end the prompts.
    const std::optional<QUrl> reviewPage = Endpoints(m_defaults).url(Endpoints::StoreReviewUrl);
    if (!reviewPage || !isWebPageUrl(*reviewPage))
        return false;
    const qint64 tests = m_defaults.integerForKey(kTestSpeedCounter);
    const qint64 asked = saturatingAdd(m_defaults.integerForKey(kAlreadyAskedRatingCounter), 1);
    if (tests < saturatingMultiply(2, asked) || m_defaults.boolForKey(kAlreadyRated))
        return false;
    m_defaults.set(kAlreadyAskedRatingCounter, asked);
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
    m_defaults.set(kAlreadyRated, true);
    m_defaults.synchronize();
}

void RatingPrompt::requestAppReview()
{
    openWebPage(Endpoints(m_defaults).url(Endpoints::StoreReviewUrl));
}

} // namespace Linkpace

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Linkpace {

class UserDefaults;

// The user's answer to the rating prompt.
enum class RatingResponse { like = 0, dislike = 1 };

// When the main window asks for a rating, and what an answer does. The prompt is due from the
// 2nd finished speed test (Settings::testSpeedCounter), again from the 4th, the 6th and so on: each
// showing (Settings::alreadyAskedRatingCounter) raises the bar by two tests. Either answer
// (Settings::alreadyRated) ends it for good. It is never due while the store's review page
// (Endpoints::StoreReviewUrl) is no web page to open, as by default. Main thread only.
class RatingPrompt
{
public:
    explicit RatingPrompt(UserDefaults &defaults);

    // True when the prompt is due now; the asked counter is then raised and saved, so the caller
    // shows the prompt. At most one showing per call; none, and nothing saved, without a review
    // page.
    bool checkRating();
    // Like asks for a review (requestAppReview), dislike opens the maker's contact page; either
    // way the prompt never comes again, also when no page opens.
    void handleRatingResponse(RatingResponse response);
    // The store's review page; nothing when no address is set.
    void requestAppReview();

private:
    UserDefaults &m_defaults;
};

} // namespace Linkpace

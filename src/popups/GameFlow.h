#pragma once
// When the game opens its popups by itself (the README's "How the game flows" says why):
//
//   start-up            the consent popup, on every launch until the player has answered it,
//                       queued before anything else (QueueStartupPopups)
//   arrange-team screen the tutorial the first time it opens, until the player has closed the
//                       tutorial once (FlowFlags::tutorialSeen); the help control opens it
//                       at any time
//   back from a battle  the rate popup, once the player has seen `rateAfterBattles` battles
//                       (game.json) to their result, at most once per run and never again
//                       once rated
//
// Every popup goes through the panel manager's queue, so they come one after another and
// never over each other. The countdown popup is never opened by the game (there are no
// advertisements).
//
// Main thread only.
class GameFlow {
public:
    // The popups of start-up, in order; run once the gameplay scene has loaded at start-up,
    // before the first screen opens.
    static void QueueStartupPopups();
    // The arrange-team screen has appeared.
    static void OnArrangeTeamShown();
    // A battle reached its result (the result title is up).
    static void OnBattleFinished();

    // Whether the rate popup is due now, from its parts (for tests).
    static bool RateDue(bool rated, bool askedThisRun, bool battleSinceLastScreen, int finishedBattles,
                        int rateAfterBattles);

    // Forgets what this run has done (the rate popup asked, a battle since the last screen).
    static void ResetRun();
};

#pragma once
// The reward popups of start-up, queued through the panel manager after whatever was queued
// before them (the consent popup first): the offline reward when due, then the daily
// calendar when a day can be claimed. Each condition is read when its turn comes.
class RewardStartup {
public:
    static void QueuePopups();
};

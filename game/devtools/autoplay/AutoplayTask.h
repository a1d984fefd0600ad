#pragma once

// What the built-in player is doing, one thing at a time.
enum class AutoplayTask
{
    Wait,
    PayExtractor,
    Hire,
    Upgrade,
    DropZombies,
    PickUpBottles,
    Deliver,
    CollectMoney,
    Hunt,
    GoHome,
};

inline const char* AutoplayTaskName(AutoplayTask task)
{
    switch (task)
    {
    case AutoplayTask::Wait:
        return "wait";
    case AutoplayTask::PayExtractor:
        return "pay extractor";
    case AutoplayTask::Hire:
        return "hire";
    case AutoplayTask::Upgrade:
        return "upgrade";
    case AutoplayTask::DropZombies:
        return "drop zombies";
    case AutoplayTask::PickUpBottles:
        return "pick up bottles";
    case AutoplayTask::Deliver:
        return "deliver";
    case AutoplayTask::CollectMoney:
        return "collect money";
    case AutoplayTask::Hunt:
        return "hunt";
    case AutoplayTask::GoHome:
        return "go home";
    }
    return "?";
}

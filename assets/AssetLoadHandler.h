#pragma once

#include "core/RefCounterTS.h"
#include "core/String.h"

class AssetGroup;

// Told how a queued asset group comes along: once per entry (with the number delivered so far,
// failures included), once per failed entry before that, and once when the group is loaded.
// Every call runs on the main thread from AssetManager::pump; the count is the thread-safe one
// because the loader thread's queues hold references too, and the manager sees to it that the
// last reference is dropped on the main thread.
class AssetLoadHandler : public RefCounterTS {
public:
    ~AssetLoadHandler() override = default;

    virtual void groupLoaded(AssetGroup* group) = 0;
    virtual void assetLoaded(AssetGroup* group, int countSoFar) = 0;
    // By default the failure is fatal: the "Asset Load Error" alert, exit status 1.
    virtual void assetFailed(AssetGroup* group, const String& path);
};

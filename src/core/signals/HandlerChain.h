#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace Corvane {

/// An ordered list of handlers walked in the order added, each addressed by the number that adding gave. During a
/// walk, handlers may add, remove or clear: one removed before its turn is skipped, the running one stays alive
/// until its call returns, and one added is called in the same walk unless the handler that was last when its call
/// began added it. A handler is not called again from inside its own call. Main thread only.
template <class Handler>
class HandlerChain {
public:
    /// Never 0, never reused.
    uint64_t Append(Handler handler) {
        entries.push_back({nextId, std::move(handler), true});
        ++liveCount;
        return nextId++;
    }

    /// False when the entry is gone already.
    bool Remove(uint64_t id) {
        const auto found = std::lower_bound(entries.begin(), entries.end(), id,
                                            [](const Entry& entry, uint64_t wanted) { return entry.id < wanted; });
        if (found == entries.end() || found->id != id || !found->live) {
            return false;
        }
        Drop(*found);
        if (walks == 0) {
            entries.erase(found);
        }
        return true;
    }

    void Clear() {
        if (walks == 0) {
            entries.clear();
        } else {
            for (Entry& entry : entries) {
                if (entry.live) {
                    Drop(entry);
                }
            }
        }
        liveCount = 0;
    }

    size_t Count() const { return liveCount; }
    bool IsEmpty() const { return liveCount == 0; }

    /// Calls `call(handler)` for each handler by the rules above. An exception from `call` ends the walk and goes
    /// on to the caller.
    template <class Call>
    void Walk(Call&& call) {
        ++walks;
        struct Finish {
            ~Finish() {
                if (--chain.walks == 0 && chain.entries.size() != chain.liveCount) {
                    std::erase_if(chain.entries, [](const Entry& entry) { return !entry.live; });
                }
            }
            HandlerChain& chain;
        } finish{*this};

        for (size_t index = NextLive(0); index < entries.size();) {
            const size_t next = NextLive(index + 1);
            const bool wasLast = next == entries.size();
            const uint64_t id = entries[index].id;
            if (!entries[index].handler) {
                // Empty, or running further up the stack in an outer walk.
                index = wasLast ? entries.size() : NextLive(next);
                continue;
            }
            // Moved out, so that removing the entry during the call cannot destroy what is running.
            Handler running = std::move(entries[index].handler);
            struct PutBack {
                ~PutBack() {
                    if (chain.entries[index].live && chain.entries[index].id == id) {
                        chain.entries[index].handler = std::move(running);
                    }
                }
                HandlerChain& chain;
                size_t index;
                uint64_t id;
                Handler& running;
            } putBack{*this, index, id, running};
            call(running);
            if (wasLast) {
                break;
            }
            index = NextLive(next);
        }
    }

private:
    struct Entry {
        uint64_t id;
        Handler handler;
        bool live;
    };

    size_t NextLive(size_t from) const {
        while (from < entries.size() && !entries[from].live) {
            ++from;
        }
        return from;
    }

    void Drop(Entry& entry) {
        entry.live = false;
        entry.handler = Handler();
        --liveCount;
    }

    std::vector<Entry> entries;  ///< In order of id; removed entries stay while a walk runs.
    size_t liveCount = 0;
    uint64_t nextId = 1;
    int walks = 0;
};

}  // namespace Corvane

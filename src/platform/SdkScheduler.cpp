/*
 * Runs queued callbacks once per Step in a fixed order: frame listeners first, then posted tasks,
 * next-frame tasks and the delayed tasks that have fallen due. The queues live in one Lists
 * service rather than in the component, whose OnUpdate drives them. Constructing or destroying the
 * component empties the queues, so call Instance or CheckInstance before queuing work that must
 * survive. Due work is gathered into one list before any of it runs, which leaves the queues free
 * for tasks to add more.
 */
#include "platform/SdkScheduler.h"

#include "engine/base/Service.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"

namespace Corvane {

namespace {

struct DelayTime {
    // The deadline as a PreciseRealTime reading, not a duration.
    double time;
    SdkScheduler::Task task;
};

struct Lists {
    Engine::Ref<SdkScheduler> instance;
    std::list<std::pair<SdkScheduler::ListenerHandle, SdkScheduler::Task>> frameTasks;
    // Counts from 1 and is left alone by Empty, so a handle from before an emptying can't match a
    // listener added later.
    SdkScheduler::ListenerHandle nextHandle = 1;
    std::vector<SdkScheduler::Task> executing;
    // Guards postTasks alone; the other lists have no lock.
    std::mutex postLock;
    std::vector<SdkScheduler::Task> postTasks;
    std::vector<SdkScheduler::Task> nextFrameTasks;
    std::vector<DelayTime> delayTasks;
    bool walking = false;

    void Empty() {
        frameTasks.clear();
        executing.clear();
        nextFrameTasks.clear();
        delayTasks.clear();
        const std::lock_guard guard(postLock);
        postTasks.clear();
    }
};

Lists& TheLists() {
    return Engine::Service<Lists>();
}

}  // namespace

void SdkScheduler::Describe(Engine::TypeBuilder<SdkScheduler>& type) {
    type.Named("Corvane.SdkScheduler").Base<Engine::Component>();
}

SdkScheduler::SdkScheduler() {
    TheLists().Empty();
}

SdkScheduler::~SdkScheduler() {
    // Asks for lists that already exist, so a late destruction doesn't create them anew.
    if (Lists* lists = Engine::ExistingService<Lists>()) {
        lists->Empty();
    }
}

void SdkScheduler::OnCreate() {
    GetGameObject().MakePersistent();
}

void SdkScheduler::OnUpdate() {
    Step();
}

Engine::Ref<SdkScheduler> SdkScheduler::Instance() {
    CheckInstance();
    return TheLists().instance;
}

void SdkScheduler::CheckInstance() {
    Lists& lists = TheLists();
    if (lists.instance) {
        return;
    }
    const auto object = Engine::GameObject::Create("Scheduler");
    lists.instance = object->AddComponent<SdkScheduler>();
}

SdkScheduler::ListenerHandle SdkScheduler::AddFrameListener(Task task) {
    Lists& lists = TheLists();
    const ListenerHandle handle = lists.nextHandle++;
    lists.frameTasks.emplace_back(handle, std::move(task));
    return handle;
}

void SdkScheduler::RemoveFrameListener(ListenerHandle handle) {
    Lists& lists = TheLists();
    for (auto& [held, task] : lists.frameTasks) {
        if (held == handle) {
            // Emptied now, taken out after any walk in progress.
            task = nullptr;
        }
    }
    // Erasing the node Step stands on would invalidate its iterator, so during a walk the emptied
    // entry waits for Step's own remove_if.
    if (!lists.walking) {
        lists.frameTasks.remove_if([](const auto& entry) { return !entry.second; });
    }
}

void SdkScheduler::PostTask(Task task) {
    Lists* lists = Engine::ExistingService<Lists>();
    if (!lists) {
        return;
    }
    const std::lock_guard guard(lists->postLock);
    lists->postTasks.push_back(std::move(task));
}

void SdkScheduler::Delay(Task task) {
    TheLists().nextFrameTasks.push_back(std::move(task));
}

void SdkScheduler::Delay(Task task, float seconds) {
    // Queued at 100.0 with 2.5 seconds, the deadline is 102.5: a step at 102.4 keeps the task, one
    // at 102.5 or later runs it.
    TheLists().delayTasks.push_back({Engine::Time::PreciseRealTime() + seconds, std::move(task)});
}

Engine::RoutineHandle SdkScheduler::RunCoroutine(Engine::Routine routine) {
    return Instance()->StartRoutine(std::move(routine));
}

void SdkScheduler::Step() {
    Lists& lists = TheLists();
    lists.walking = true;
    // A listener added during the walk joins the end of the list and is reached in this same step.
    for (auto& [handle, task] : lists.frameTasks) {
        if (!task) {
            continue;
        }
        try {
            // A copy: the listener may remove itself.
            const Task run = task;
            run();
        } catch (...) {
            // Dropped, and nothing said.
            task = nullptr;
        }
    }
    lists.walking = false;
    lists.frameTasks.remove_if([](const auto& entry) { return !entry.second; });
    {
        // Held just while tasks are moved out. Running them under it would deadlock once one
        // called PostTask.
        const std::lock_guard guard(lists.postLock);
        for (Task& task : lists.postTasks) {
            lists.executing.push_back(std::move(task));
        }
        lists.postTasks.clear();
    }
    // Gathered after the walk, so a Delay made by a frame listener runs in this step, while one
    // made by an executing task waits for the next.
    for (Task& task : lists.nextFrameTasks) {
        lists.executing.push_back(std::move(task));
    }
    lists.nextFrameTasks.clear();
    if (!lists.delayTasks.empty()) {
        const double now = Engine::Time::PreciseRealTime();
        std::erase_if(lists.delayTasks, [&](DelayTime& delayed) {
            if (delayed.time > now) {
                return false;
            }
            lists.executing.push_back(std::move(delayed.task));
            return true;
        });
    }
    for (size_t i = 0; i < lists.executing.size(); ++i) {
        // Moved to a local so the closure stays alive if the task leads to Empty clearing this
        // list; the loop then sees a size of 0 and ends.
        const Task task = std::move(lists.executing[i]);
        try {
            if (task) {
                task();
            }
        } catch (...) {
            // Skipped, and nothing said.
        }
    }
    lists.executing.clear();
}

}  // namespace Corvane

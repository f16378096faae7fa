/*
 * Keeps sequences and delayed calls in one task list and advances them once per Resume. Start runs
 * a sequence to its first wait at once, whereas Invoke only queues its call; later, IsDue decides
 * when a wait is over and Step resumes the coroutine. Stopped tasks are only marked as ended, so
 * indices stay valid while tasks run, and Resume or EndOrphans erases them afterwards.
 */
#include "platform/core/SequenceScheduler.h"

#include <algorithm>

namespace th {

SequenceScheduler::~SequenceScheduler() {
    // Start released these handles from their Sequence objects, so the scheduler owns the
    // suspended coroutines and must destroy them.
    for (Task& task : _tasks) {
        if (task.coroutine) {
            task.coroutine.destroy();
        }
    }
}

SequenceHandle SequenceScheduler::Start(ObjectId owner, Sequence sequence, std::uint64_t frame) {
    Task task;
    task.id = _nextId++;
    task.owner = owner;
    task.coroutine = sequence.Release();
    _tasks.push_back(std::move(task));
    // Read before the step, because the sequence may start others and the last task would then be
    // a different one. The returned handle may already name a finished sequence.
    std::uint64_t id = _tasks.back().id;
    Step(_tasks.size() - 1, frame);
    return {id};
}

SequenceHandle SequenceScheduler::Invoke(ObjectId owner, std::string name, float seconds,
                                         std::function<void()> call, std::uint64_t frame) {
    Task task;
    task.id = _nextId++;
    task.owner = owner;
    task.call = std::move(call);
    task.name = std::move(name);
    task.seconds = seconds;
    task.waitBegan = frame;
    _tasks.push_back(std::move(task));
    return {_tasks.back().id};
}

void SequenceScheduler::Stop(SequenceHandle handle) {
    if (Task* task = Find(handle.id)) {
        EndTask(*task);
    }
}

bool SequenceScheduler::IsRunning(SequenceHandle handle) const {
    auto it = std::find_if(_tasks.begin(), _tasks.end(), [&](const Task& t) { return t.id == handle.id; });
    return it != _tasks.end() && !it->ended;
}

void SequenceScheduler::Resume(std::uint64_t frame, float deltaTime, float unscaledDeltaTime) {
    // Work started during this step waits for the next frame: only the tasks present now run.
    const std::size_t count = _tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_tasks[i].ended || !IsDue(_tasks[i], frame, deltaTime, unscaledDeltaTime)) {
            continue;
        }
        if (_tasks[i].coroutine) {
            Step(i, frame);
        } else {
            // The call is moved out and its task ended first: it may start work that reallocates
            // the list, and IsRunning already reports false while it runs.
            auto call = std::move(_tasks[i].call);
            _tasks[i].ended = true;
            call();
        }
    }
    std::erase_if(_tasks, [](const Task& t) { return t.ended; });
}

void SequenceScheduler::EndOrphans(const ObjectRegistry& objects) {
    for (Task& task : _tasks) {
        if (!task.ended && !objects.IsAlive(task.owner)) {
            EndTask(task);
        }
    }
    // An ended task that still holds its coroutine stays, because its step is executing and Step
    // destroys it on return.
    std::erase_if(_tasks, [](const Task& t) { return t.ended && !t.coroutine; });
}

bool SequenceScheduler::IsDue(Task& task, std::uint64_t frame, float deltaTime, float unscaledDeltaTime) {
    // The frame a wait began in adds no time. A 0.5 second call made in frame 10 with 0.25 second
    // frames gathers 0.25 in frame 11 and is due in frame 12.
    if (frame <= task.waitBegan) {
        return false;
    }
    const WaitState* wait = task.coroutine ? &task.coroutine.promise().wait : nullptr;
    // A delayed call has no promise to read, so it is timed as a scaled seconds wait.
    WaitState::Kind kind = wait ? wait->kind : WaitState::Kind::Seconds;
    float seconds = wait ? wait->seconds : task.seconds;
    switch (kind) {
        case WaitState::Kind::Frame:
            return true;
        case WaitState::Kind::Seconds:
            task.waited += deltaTime;
            return seconds <= 0 || task.waited >= seconds;
        case WaitState::Kind::UnscaledSeconds:
            task.waited += unscaledDeltaTime;
            return seconds <= 0 || task.waited >= seconds;
        case WaitState::Kind::Until:
            return !wait->condition || wait->condition();
    }
    return true;
}

// A step can start sequences whose first steps run inside it, so several can be executing.
void SequenceScheduler::Step(std::size_t index, std::uint64_t frame) {
    _running.push_back(_tasks[index].id);
    Sequence::Handle coroutine = _tasks[index].coroutine;
    coroutine.resume();
    _running.pop_back();

    // The step may have started other work: the vector can have moved, the index has not.
    Task& task = _tasks[index];
    if (coroutine.done() || task.ended) {
        task.ended = true;
        coroutine.destroy();
        task.coroutine = {};
        return;
    }
    // Each wait starts from zero, so time gathered beyond the previous wait's length is not
    // carried over.
    task.waitBegan = frame;
    task.waited = 0;
}

void SequenceScheduler::EndTask(Task& task) {
    task.ended = true;
    task.call = nullptr;
    // A sequence stopped while its step executes (by itself, or by a sequence it started) is
    // destroyed once that step returns.
    const bool executing = std::find(_running.begin(), _running.end(), task.id) != _running.end();
    if (task.coroutine && !executing) {
        task.coroutine.destroy();
        task.coroutine = {};
    }
}

SequenceScheduler::Task* SequenceScheduler::Find(std::uint64_t id) {
    auto it = std::find_if(_tasks.begin(), _tasks.end(), [&](const Task& t) { return t.id == id; });
    return it == _tasks.end() ? nullptr : &*it;
}

}  // namespace th

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ObjectRegistry.h"
#include "platform/core/Sequence.h"

namespace th {

// Runs the timed sequences and delayed calls of every component, in the order they were
// started. Each belongs to an object and ends when that object is removed.
class SequenceScheduler {
public:
    SequenceScheduler() = default;
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;
    ~SequenceScheduler();

    SequenceHandle Start(ObjectId owner, Sequence sequence, std::uint64_t frame);
    SequenceHandle Invoke(ObjectId owner, std::string name, float seconds, std::function<void()> call,
                          std::uint64_t frame);
    void Stop(SequenceHandle handle);
    bool IsRunning(SequenceHandle handle) const;

    // Frame step 5: advances every wait begun before this frame by the frame time (unscaled
    // waits by the unscaled frame time).
    void Resume(std::uint64_t frame, float deltaTime, float unscaledDeltaTime);
    // Ends every sequence and call whose owner is no longer alive in `objects`.
    void EndOrphans(const ObjectRegistry& objects);
    std::size_t Count() const { return _tasks.size(); }

private:
    struct Task {
        std::uint64_t id = 0;
        ObjectId owner;
        Sequence::Handle coroutine;  // a sequence, or
        std::function<void()> call;  // a delayed call
        std::string name;
        float seconds = 0;            // delay of a delayed call
        std::uint64_t waitBegan = 0;  // frame in which the current wait began
        double waited = 0;            // time gathered towards a seconds wait
        bool ended = false;
    };
    bool IsDue(Task& task, std::uint64_t frame, float deltaTime, float unscaledDeltaTime);
    // Runs a sequence to its next wait.
    void Step(std::size_t index, std::uint64_t frame);
    void EndTask(Task& task);
    Task* Find(std::uint64_t id);

    std::vector<Task> _tasks;
    std::uint64_t _nextId = 1;
    std::vector<std::uint64_t> _running;  // ids of the sequences whose steps are executing, innermost last
};

}  // namespace th

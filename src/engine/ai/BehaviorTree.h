#pragma once
// A small behaviour-tree runtime.
//
// A tree is a hierarchy of tasks owned by a BehaviorTree component. Leaf tasks (actions
// and conditionals) override the hooks:
//   OnStart        when the task begins (each time it is entered)
//   OnUpdate       once per frame while it runs; returns Success, Failure or Running
//   OnFixedUpdate  every physics step while it runs
//   OnEnd          when it finishes, or when the tree is disabled while it runs
// Composites (Sequence, Selector) run their children in order; decorators (Repeater,
// Inverter) wrap one child. When a task finishes, its parent goes on with the next child
// in the same frame, so a chain of instant tasks completes in one frame; a Repeater
// restarts its child at most once per frame.
// Shared variables are named values of the tree (its blackboard) that tasks read and write.
//
// The tree ticks in the component's Update and forwards FixedUpdate to the running leaf.
// Disabling the component (SetEnabled(false)) ends the running task (OnEnd) and the next
// enabling starts the tree from its root.
#include <any>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"

namespace eng {

enum class TaskStatus { Inactive, Success, Failure, Running };

class BehaviorTree;

class Task {
public:
    virtual ~Task() = default;
    virtual void OnStart() {}
    virtual TaskStatus OnUpdate() { return TaskStatus::Success; }
    virtual void OnFixedUpdate() {}
    virtual void OnEnd() {}

    BehaviorTree* Owner() const { return _owner; }
    GameObject& GetGameObject() const;

    // ---- runtime (used by composites and the tree) ----
    virtual void Bind(BehaviorTree& owner) { _owner = &owner; }
    // Enters (if needed) and updates the task; returns its status this frame.
    virtual TaskStatus Tick();
    // The deepest running task below (a leaf returns itself).
    virtual Task* RunningLeaf() { return _running ? this : nullptr; }
    // Ends the task if it runs (OnEnd), children first.
    virtual void Abort();
    bool IsRunning() const { return _running; }

protected:
    bool _running = false;

private:
    BehaviorTree* _owner = nullptr;
};

// A leaf that does something.
class Action : public Task {};
// A leaf that tests something (returns Success or Failure from OnUpdate).
class Conditional : public Task {};

class ParentTask : public Task {
public:
    ParentTask& Add(std::unique_ptr<Task> child);
    template <class T, class... A>
    T& Add(A&&... args) {
        auto child = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *child;
        Add(std::move(child));
        return ref;
    }
    void Bind(BehaviorTree& owner) override;
    Task* RunningLeaf() override;
    void Abort() override;

protected:
    TaskStatus RunInOrder(TaskStatus stopOn);

    std::vector<std::unique_ptr<Task>> _children;
    size_t _current = 0;
};

// Runs children in order; fails at the first failure, succeeds when all succeed.
class Sequence : public ParentTask {
public:
    TaskStatus Tick() override;
};

// Runs children in order; succeeds at the first success, fails when all fail.
class Selector : public ParentTask {
public:
    TaskStatus Tick() override;
};

// Runs its child `count` times (-1: forever). With endOnFailure a failing run ends it.
class Repeater : public ParentTask {
public:
    int count = -1;
    bool endOnFailure = false;
    TaskStatus Tick() override;

private:
    int _done = 0;
    int64_t _lastRestartFrame = -1;
};

// Turns the child's Success into Failure and back.
class Inverter : public ParentTask {
public:
    TaskStatus Tick() override;
};

// A named value of a tree, shared by the tasks bound to it.
template <class T>
class SharedVariable {
public:
    SharedVariable() : _value(std::make_shared<T>()) {}
    explicit SharedVariable(T value) : _value(std::make_shared<T>(std::move(value))) {}
    const T& Value() const { return *_value; }
    void SetValue(T value) { *_value = std::move(value); }
    // Two handles made from the same variable share its storage.
    bool SharesWith(const SharedVariable& other) const { return _value == other._value; }

private:
    std::shared_ptr<T> _value;
};

class BehaviorTree : public Behaviour {
public:
    // When false the tree only starts once enabled by code (a component created enabled is
    // switched off at Awake).
    bool startWhenEnabled = true;

    void SetRoot(std::unique_ptr<Task> root);
    Task* Root() const { return _root.get(); }
    // The tree's shared variables by name: created on first request, then shared.
    template <class T>
    SharedVariable<T> GetVariable(const std::string& name) {
        auto it = _variables.find(name);
        if (it == _variables.end()) it = _variables.emplace(name, SharedVariable<T>()).first;
        if (auto* v = std::any_cast<SharedVariable<T>>(&it->second)) return *v;
        BS_ASSERT(false && "shared variable requested with another type");
        return SharedVariable<T>();
    }
    TaskStatus LastStatus() const { return _status; }

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    std::unique_ptr<Task> _root;
    std::unordered_map<std::string, std::any> _variables;
    TaskStatus _status = TaskStatus::Inactive;
};

} // namespace eng

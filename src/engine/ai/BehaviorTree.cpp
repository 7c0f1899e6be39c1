/*
 * Runs a hierarchy of tasks, one tick per frame. Update ticks the root and each parent ticks the
 * child it has reached, so a task that returned Running is found again next frame through the
 * _current index of its parents. The _running flag marks the span between OnStart and OnEnd, and
 * Abort closes that span early, children first. Tasks reach their object through the owner that
 * SetRoot hands down with Bind.
 */
#include "engine/ai/BehaviorTree.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace eng {

GameObject& Task::GetGameObject() const { return _owner->GetGameObject(); }

TaskStatus Task::Tick() {
    if (!_running) {
        _running = true;
        OnStart();
    }
    const TaskStatus status = OnUpdate();
    // OnUpdate may itself lead to Abort, for instance by disabling the tree. Abort has then
    // cleared _running and called OnEnd, so testing the flag again prevents a second OnEnd.
    if (status != TaskStatus::Running && _running) {
        _running = false;
        OnEnd();
    }
    return status;
}

void Task::Abort() {
    if (!_running) return;
    _running = false;
    OnEnd();
}

ParentTask& ParentTask::Add(std::unique_ptr<Task> child) {
    // A child added before its parent is bound gets its owner later, when Bind walks down the
    // subtree.
    if (Owner()) child->Bind(*Owner());
    _children.push_back(std::move(child));
    return *this;
}

void ParentTask::Bind(BehaviorTree& owner) {
    Task::Bind(owner);
    for (auto& c : _children) c->Bind(owner);
}

Task* ParentTask::RunningLeaf() {
    // Repeater and Inverter leave _current at 0, so their one child is found by the same lookup.
    if (!_running || _current >= _children.size()) return nullptr;
    return _children[_current]->RunningLeaf();
}

void ParentTask::Abort() {
    if (!_running) return;
    // The child is ended while _current still points at it; the index is reset only afterwards.
    if (_current < _children.size()) _children[_current]->Abort();
    _running = false;
    _current = 0;
    OnEnd();
}

// Runs the children in order until one returns `stopOn` (which is then the result) or all
// have run (the result is the other of Success/Failure); a running child suspends the walk.
TaskStatus ParentTask::RunInOrder(TaskStatus stopOn) {
    if (!_running) {
        _running = true;
        _current = 0;
        OnStart();
    }
    // The result when no child stops the walk: Success for a Sequence, Failure for a Selector. An
    // empty composite returns it at once.
    TaskStatus result = stopOn == TaskStatus::Failure ? TaskStatus::Success : TaskStatus::Failure;
    while (_current < _children.size()) {
        const TaskStatus s = _children[_current]->Tick();
        if (s == TaskStatus::Running) return s;
        if (s == stopOn) {
            result = s;
            break;
        }
        ++_current;
    }
    _running = false;
    _current = 0;
    OnEnd();
    return result;
}

TaskStatus Sequence::Tick() { return RunInOrder(TaskStatus::Failure); }

TaskStatus Selector::Tick() { return RunInOrder(TaskStatus::Success); }

TaskStatus Repeater::Tick() {
    if (!_running) {
        _running = true;
        _done = 0;
        _current = 0;
        OnStart();
    }
    if (_children.empty()) return TaskStatus::Running;
    for (;;) {
        const int64_t frame = Time::FrameCount();
        // A child that finished this frame is restarted on the next one (no busy loop).
        if (_lastRestartFrame == frame && !_children[0]->IsRunning()) return TaskStatus::Running;
        if (!_children[0]->IsRunning()) _lastRestartFrame = frame;
        const TaskStatus s = _children[0]->Tick();
        if (s == TaskStatus::Running) return s;
        ++_done;
        // With count 3, the third finished run makes _done 3 and ends the repeater; a negative
        // count sets no limit.
        if ((s == TaskStatus::Failure && endOnFailure) || (count >= 0 && _done >= count)) {
            _running = false;
            OnEnd();
            return s == TaskStatus::Failure && endOnFailure ? TaskStatus::Failure : TaskStatus::Success;
        }
    }
}

TaskStatus Inverter::Tick() {
    if (_children.empty()) return TaskStatus::Failure;
    if (!_running) {
        _running = true;
        OnStart();
    }
    const TaskStatus s = _children[0]->Tick();
    if (s == TaskStatus::Running) return s;
    _running = false;
    OnEnd();
    return s == TaskStatus::Success ? TaskStatus::Failure : TaskStatus::Success;
}

void BehaviorTree::SetRoot(std::unique_ptr<Task> root) {
    if (_root) _root->Abort();
    _root = std::move(root);
    if (_root) _root->Bind(*this);
}

void BehaviorTree::Awake() {
    if (!startWhenEnabled) SetEnabled(false);
}

void BehaviorTree::OnDisable() {
    if (_root) _root->Abort();
    // Inactive lets Update tick again after the next enabling; a kept Success or Failure would
    // block it.
    _status = TaskStatus::Inactive;
}

void BehaviorTree::Update() {
    if (!_root) return;
    // A finished root stays finished until the tree is disabled and enabled again; trees
    // that loop put a Repeater at the root.
    if (_status == TaskStatus::Success || _status == TaskStatus::Failure) return;
    _status = _root->Tick();
}

void BehaviorTree::FixedUpdate() {
    if (!_root) return;
    if (Task* leaf = _root->RunningLeaf()) leaf->OnFixedUpdate();
}

} // namespace eng

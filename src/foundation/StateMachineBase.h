#pragma once
// A per-frame state machine owned by a component of type T.
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "foundation/ZelBehaviour.h"

// One state of a machine whose owner is a T.
template <class T>
class StateBase {
public:
    explicit StateBase(T* context) : context(context) {}
    virtual ~StateBase() = default;
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnEnd() {}

public:
    // The machine's owner. NOTE: the owner holds its states (and retires them to itself), so
    // a state never outlives the component it points to.
    T* context;
};

template <class T>
class StateMachineBase : public ZelBehaviour {
public:
    // Ends the current state (if any), then starts `newState`, whose OnUpdate first runs on
    // the next frame. A null state is a programming error and changes nothing.
    // NOTE: a state may change state from its own hooks; the replaced state object stays
    // alive until the next frame.
    void ChangeState(std::unique_ptr<StateBase<T>> newState) {
        BS_ASSERT(newState != nullptr);
        if (!newState) return;
        if (currentState) currentState->OnEnd();
        if (currentState) _retired.push_back(std::move(currentState));
        currentState = std::move(newState);
        StateBase<T>* started = currentState.get();
        started->OnStart();
    }
    StateBase<T>* CurrentState() const { return currentState.get(); }

    void Update() override {
        _retired.clear();
        if (currentState) currentState->OnUpdate();
    }

protected:
    std::unique_ptr<StateBase<T>> currentState;

private:
    std::vector<std::unique_ptr<StateBase<T>>> _retired;
};

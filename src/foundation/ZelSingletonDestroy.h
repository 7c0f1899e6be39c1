#pragma once
// A scene-scoped singleton with the ZelBehaviour accessors (see Singleton.h).
#include "foundation/Singleton.h"
#include "foundation/ZelBehaviour.h"

template <class T>
class ZelSingletonDestroy : public SceneSingleton<T, ZelBehaviour, false> {};

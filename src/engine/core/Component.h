#pragma once
// Everything a component's code uses: Component, Transform and GameObject, with the
// template bodies that need all three (GetComponent, reference fields).
#include "engine/core/ComponentBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#pragma once

// Everything of the engine's asynchronous machinery in one include.
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/CancellationTokenSource.h"
#include "engine/tasks/Delay.h"
#include "engine/tasks/MainThread.h"
#include "engine/tasks/SwitchTo.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/tasks/Waits.h"
#include "engine/tasks/WhenAll.h"

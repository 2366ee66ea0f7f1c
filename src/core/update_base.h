#pragma once

// The three calls the update dispatcher makes, each with the elapsed time in seconds.
class IUpdateBase {
public:
    virtual ~IUpdateBase() = default;
    virtual void OnUpdate(float dt) = 0;
    virtual void OnFixedUpdate(float dt) = 0;
    virtual void OnLateUpdate(float dt) = 0;
};

#pragma once

namespace VellFramework {

// A registration handle: its one operation ends the registration it stands for.
class IUnRegister {
public:
    virtual ~IUnRegister() = default;
    virtual void UnRegister() = 0;
};

}  // namespace VellFramework

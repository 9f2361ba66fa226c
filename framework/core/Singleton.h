#pragma once
// A plain object made with T's parameterless constructor the first time it
// is asked for, then the same for the whole run (never replaced or cleared).
template <class T>
class Singleton {
public:
    static T& I() {
        static T singleton;
        return singleton;
    }
    static T& instance() { return I(); }

protected:
    Singleton() = default;
};

#pragma once

// The reference count every COM object of the program keeps, in one place.

#include <windows.h>

#include <unknwn.h>

namespace tamrivex::win32 {

// Derived implements its interfaces (and QueryInterface); its AddRef and
// Release are these, for every interface at once. It is made with one
// reference, the maker's, and deletes itself when the last goes.
template <typename Derived, typename... Interfaces> class ComObject : public Interfaces... {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete static_cast<Derived*>(this);
        return left;
    }

protected:
    ComObject() = default;
    ~ComObject() = default; // only through Release

private:
    LONG references_ = 1;
};

} // namespace tamrivex::win32

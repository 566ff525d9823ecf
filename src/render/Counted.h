#pragma once
// A reference-counted handle to an object, copied by value; all copies share the
// counter and the object. The last reference deletes the object unless mNoDelete
// is set. A handle gives up its reference when it is destroyed or when its owner
// calls minusRef(), whichever comes first.
template <typename T> class Counted {
public:
    Counted() = default;
    Counted(const Counted& other) { take(other); }
    ~Counted() { minusRef(); }

    Counted& operator=(const Counted& other)
    {
        if (mCount != other.mCount) {
            minusRef();
            take(other);
        }
        return *this;
    }

    // A new object with a counter of its own, set to 1.
    void construct()
    {
        minusRef();
        mCount = new int(1);
        mNoDelete = false;
        mObject = new T();
    }
    // Makes this handle the first owner of an object made elsewhere.
    void adopt(T* object)
    {
        minusRef();
        mCount = new int(1);
        mNoDelete = false;
        mObject = object;
    }

    // Drops this handle's reference; the last one deletes the object.
    void minusRef()
    {
        if (!mCount)
            return;
        if (--*mCount <= 0) {
            destroy();
            delete mCount;
        }
        mCount = nullptr;
        mObject = nullptr;
    }

    T* get() const { return mObject; }
    T* operator->() const { return mObject; }
    int count() const { return mCount ? *mCount : 0; }

    int* mCount = nullptr;
    bool mNoDelete = false;
    T* mObject = nullptr;

private:
    void take(const Counted& other)
    {
        mCount = other.mCount;
        mObject = other.mObject;
        mNoDelete = other.mNoDelete;
        if (mCount)
            ++*mCount;
    }
    void destroy()
    {
        if (!mNoDelete)
            delete mObject;
        *mCount = 0;
        mObject = nullptr;
    }
};

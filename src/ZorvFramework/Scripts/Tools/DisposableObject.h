#pragma once
// The disposal base of the resource loader: Dispose releases once, first what
// other objects hold (DisposeGC), then native resources (DisposeNGC). A
// concrete class calls Finalize() from its destructor, so that an object
// dropped without Dispose still releases its native resources (a base's
// destructor cannot reach a derived class's hooks).
namespace ZorvFramework {

class DisposableObject {
 public:
  virtual ~DisposableObject() = default;
  virtual void Dispose() {
    if (m_Disposed) return;
    DisposeGC();
    DisposeNGC();
    m_Disposed = true;
  }
  bool disposed() const { return m_Disposed; }

 protected:
  virtual void DisposeGC() {}
  virtual void DisposeNGC() {}
  void Finalize() {
    if (m_Disposed) return;
    DisposeNGC();
    m_Disposed = true;
  }

 private:
  bool m_Disposed = false;
};

}  // namespace ZorvFramework

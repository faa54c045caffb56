// One COM instance of the add-in class as the core counts it: the reference count (plain, not
// atomic: the object lives in one single-threaded apartment), the interface table that
// QueryInterface answers from, and the add-in object itself. The Windows layer derives its COM
// class from this and maps each AddinInterface to its own vtable pointer; an aggregating outer
// object is that layer's business too.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "addin/VellicorAddin.h"
#include "base/com/Guid.h"
#include "base/com/Hresult.h"

namespace vellicor {

enum class AddinInterface : std::uint8_t {
  Unknown,
  VellicorAddin,        // IVellicorAddin, dual
  SupportErrorInfo,     // ISupportErrorInfo
  Dispatch,             // IDispatch: the same object as IVellicorAddin
  DTExtensibility2,     // _IDTExtensibility2, dispatch implementation
  RibbonExtensibility,  // IRibbonExtensibility, dispatch implementation
};

struct InterfaceEntry {
  Guid iid;
  AddinInterface which;
};

class AddinObject {
 public:
  AddinObject() = default;           // counts as a live object of the module
  virtual ~AddinObject() = default;  // the add-in object goes first, then the module count
  AddinObject(const AddinObject&) = delete;
  AddinObject& operator=(const AddinObject&) = delete;

  // The interface table in QueryInterface order (IUnknown is answered before it).
  static std::span<const InterfaceEntry> Interfaces();
  static std::optional<AddinInterface> FindInterface(const Guid& iid);
  // ISupportErrorInfo::InterfaceSupportsErrorInfo: S_OK for IVellicorAddin, S_FALSE otherwise.
  static HRESULT InterfaceSupportsErrorInfo(const Guid& iid);

  std::uint32_t AddRef() { return ++refs_; }
  // Deletes the object when the count reaches zero; returns the new count.
  std::uint32_t Release();
  std::uint32_t RefCount() const { return refs_; }
  // Answers `iid` with an added reference, or E_NOINTERFACE.
  HRESULT QueryInterface(const Guid& iid, AddinInterface& out);

  CVellicorAddin& Addin() { return addin_; }

 private:
  // Holds a module lock for the object's life; declared before the add-in object so that the
  // lock goes only after the add-in's own teardown (log session end, application release).
  struct ModuleLock {
    ModuleLock();
    ~ModuleLock();
  };
  std::uint32_t refs_ = 0;
  ModuleLock lock_;
  CVellicorAddin addin_;
};

}  // namespace vellicor

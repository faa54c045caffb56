// Owners for what COM hands across an interface: a reference to an object (ComRef), a BSTR
// (Bstr), and the strings of an EXCEPINFO (ExcepInfo). Each lets go exactly once, whichever way
// the scope is left, so that error paths and exceptions need no releases of their own.
//
//   ComRef<ITypeInfo> info;
//   if (FAILED(object->GetTypeInfo(0, 0, info.Out()))) return;   // released whatever happens
//   Bstr name;
//   info->GetDocumentation(MEMBERID_NIL, name.Out(), nullptr, nullptr, nullptr);
//   std::u16string text = name.Text();
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/com/ComError.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32.h"

namespace vellicor::platform::win32 {

// One reference to a COM object.
template <typename T>
class ComRef {
 public:
  ComRef() noexcept = default;
  ComRef(std::nullptr_t) noexcept {}  // NOLINT: null converts, as for a raw pointer
  // Takes over a reference the caller owns: no AddRef.
  explicit ComRef(T* adopted) noexcept : p_(adopted) {}
  // A reference of its own to `object` (AddRef); null gives null.
  static ComRef Share(T* object) noexcept {
    if (object) object->AddRef();
    return ComRef(object);
  }

  ComRef(const ComRef& other) noexcept : p_(other.p_) {
    if (p_) p_->AddRef();
  }
  ComRef(ComRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  // From a reference to a derived interface.
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  ComRef(const ComRef<U>& other) noexcept : p_(other.Get()) {  // NOLINT: converts like the pointers
    if (p_) p_->AddRef();
  }
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  ComRef(ComRef<U>&& other) noexcept : p_(other.Detach()) {}  // NOLINT

  // Copy or move: the new reference is taken before the old one goes (self-assignment is safe).
  ComRef& operator=(ComRef other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~ComRef() {
    if (p_) p_->Release();
  }

  // Lets go of the reference held and takes over `adopted` (no AddRef). The field changes
  // before the release, so a Release that reaches this owner again sees the new value.
  void Reset(T* adopted = nullptr) noexcept {
    T* old = std::exchange(p_, adopted);
    if (old) old->Release();
  }
  T* Get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }

  // For an out-parameter that hands over a reference (GetTypeInfo, CoCreateInstance, ...): the
  // reference held before is let go first.
  T** Out() noexcept {
    Reset();
    return &p_;
  }
  // The same for QueryInterface's void**.
  void** OutVoid() noexcept { return reinterpret_cast<void**>(Out()); }
  // Gives the reference to the caller; nothing is held afterwards.
  [[nodiscard]] T* Detach() noexcept { return std::exchange(p_, nullptr); }

 private:
  T* p_ = nullptr;
};

// The text of a BSTR someone else owns; null is empty text.
inline std::u16string BstrText(BSTR s) { return s ? FromWide(s, SysStringLen(s)) : std::u16string(); }

// One BSTR, freed with SysFreeString.
class Bstr {
 public:
  Bstr() noexcept = default;
  // A new BSTR holding `text`. Throws ComError(E_OUTOFMEMORY).
  explicit Bstr(std::u16string_view text)
      : s_(SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()))) {
    if (!s_) throw ComError(E_OUTOFMEMORY);
  }
  // Takes over a BSTR the caller owns.
  static Bstr Adopt(BSTR s) noexcept {
    Bstr b;
    b.s_ = s;
    return b;
  }
  Bstr(Bstr&& other) noexcept : s_(std::exchange(other.s_, nullptr)) {}
  Bstr& operator=(Bstr&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.s_, nullptr));
    return *this;
  }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { SysFreeString(s_); }

  void Reset(BSTR adopted = nullptr) noexcept { SysFreeString(std::exchange(s_, adopted)); }
  BSTR Get() const noexcept { return s_; }
  explicit operator bool() const noexcept { return s_ != nullptr; }
  // For an out-parameter that hands over a BSTR; the one held before is freed first.
  BSTR* Out() noexcept {
    Reset();
    return &s_;
  }
  [[nodiscard]] BSTR Detach() noexcept { return std::exchange(s_, nullptr); }

  std::size_t Length() const noexcept { return SysStringLen(s_); }
  std::u16string Text() const { return BstrText(s_); }

 private:
  BSTR s_ = nullptr;
};

// An EXCEPINFO whose three strings (source, description, help file) are freed with it.
class ExcepInfo {
 public:
  ExcepInfo() noexcept : info_{} {}
  ExcepInfo(ExcepInfo&& other) noexcept : info_(other.Detach()) {}
  ExcepInfo& operator=(ExcepInfo&& other) noexcept {
    if (this != &other) {
      Clear();
      info_ = other.Detach();
    }
    return *this;
  }
  ExcepInfo(const ExcepInfo&) = delete;
  ExcepInfo& operator=(const ExcepInfo&) = delete;
  ~ExcepInfo() { Clear(); }

  // Frees the strings and empties every field.
  void Clear() noexcept {
    SysFreeString(info_.bstrSource);
    SysFreeString(info_.bstrDescription);
    SysFreeString(info_.bstrHelpFile);
    info_ = EXCEPINFO{};
  }
  // For Invoke's parameter; whatever was held before is cleared first.
  EXCEPINFO* Out() noexcept {
    Clear();
    return &info_;
  }
  const EXCEPINFO& Get() const noexcept { return info_; }
  EXCEPINFO* operator->() noexcept { return &info_; }
  const EXCEPINFO* operator->() const noexcept { return &info_; }

  // A callee may leave the filling to later: fills it now, once.
  void FillIn() {
    if (auto fill = info_.pfnDeferredFillIn) {
      fill(&info_);
      info_.pfnDeferredFillIn = nullptr;
    }
  }
  std::u16string Source() const { return BstrText(info_.bstrSource); }
  std::u16string Description() const { return BstrText(info_.bstrDescription); }

  // Gives the fields, strings included, to the caller; this is empty afterwards.
  [[nodiscard]] EXCEPINFO Detach() noexcept {
    EXCEPINFO out = info_;
    info_ = EXCEPINFO{};
    return out;
  }

 private:
  EXCEPINFO info_;
};

}  // namespace vellicor::platform::win32

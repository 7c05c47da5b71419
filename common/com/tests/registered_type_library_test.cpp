// The registered type library of each automation server against what the server does:
// every member the library lists, with its dispatch id, parameter types and return
// type, is what the contract says, is found under its name by GetIDsOfNames, and is
// invoked with exactly those parameters, answering with that return type.
#include <objbase.h>
#include <oleauto.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com_ptr.h"
#include "dispatch.h"
#include "variant.h"

namespace {

// A parameter as the library declares it: its type (VT_BYREF for a pointer) and flags.
struct Param {
  VARTYPE type;
  USHORT flags;
  bool operator==(const Param&) const = default;
};

struct MemberShape {
  std::wstring name;
  MEMBERID id;
  std::vector<Param> params;  // without the return value
  VARTYPE returns;            // VT_EMPTY: no return value
  bool operator==(const MemberShape&) const = default;
};

std::ostream& operator<<(std::ostream& out, const MemberShape& member) {
  out << std::string(member.name.begin(), member.name.end()) << " 0x" << std::hex << member.id << " (";
  for (const Param& p : member.params) out << "vt 0x" << p.type << " flags " << p.flags << "; ";
  return out << ") -> 0x" << member.returns << std::dec;
}

struct Server {
  const wchar_t* progId;
  GUID library;
  GUID interfaceId;
  std::vector<MemberShape> members;
};

void PrintTo(const Server& server, std::ostream* out) {
  *out << std::string(server.progId, server.progId + wcslen(server.progId));
}

constexpr USHORT kIn = PARAMFLAG_FIN;
constexpr USHORT kInOut = PARAMFLAG_FIN | PARAMFLAG_FOUT;
constexpr USHORT kInOutOptional = PARAMFLAG_FIN | PARAMFLAG_FOUT | PARAMFLAG_FOPT;

// The contract both servers share for their first three members.
std::vector<MemberShape> HostProtocol(MemberShape fourth) {
  return {{L"LoadMod", 0x60030000, {{VT_I4, kIn}, {VT_I4 | VT_BYREF, kInOut}, {VT_BSTR | VT_BYREF, kInOut}}, VT_BSTR},
          {L"MoveMod", 0x60030001, {{VT_I4, kIn}, {VT_I4, kIn}}, VT_VARIANT},
          {L"UnloadMod", 0x60030002, {}, VT_EMPTY},
          std::move(fourth)};
}

const Server kServers[] = {
    {L"LanvoAppExpressApp.AppExpressDelivery",
     {0x2c821229, 0x718e, 0x4479, {0xbb, 0xba, 0x26, 0x7d, 0x92, 0x3f, 0xe4, 0x61}},
     {0xb310cfc4, 0x9a43, 0x48cf, {0x97, 0x18, 0xc8, 0x2a, 0x04, 0x3a, 0x3e, 0x17}},
     HostProtocol({L"GetPaiSongFanwei", 0x60030003, {{VT_BSTR | VT_BYREF, kInOutOptional}}, VT_EMPTY})},
    {L"LanvoIeApp.IeApp",
     {0x8420f272, 0xba87, 0x4fbb, {0x97, 0x78, 0x39, 0x9b, 0x4d, 0x72, 0xeb, 0xd3}},
     {0x31fb11b4, 0x3ead, 0x4c5e, {0x9a, 0xa5, 0x5a, 0xd4, 0x5f, 0x67, 0xdd, 0x82}},
     HostProtocol({L"Loadie", 0x60030003, {{VT_BSTR, kIn}}, VT_BSTR})},
};

VARTYPE TypeOf(const TYPEDESC& desc) {
  if (desc.vt == VT_PTR && desc.lptdesc) return static_cast<VARTYPE>(desc.lptdesc->vt | VT_BYREF);
  return desc.vt;
}

// The members of the dual interface as the registered library declares them.
std::vector<MemberShape> Declared(ITypeInfo* dispatchInfo) {
  // A dual interface's dispatch description refers to its vtable description, which
  // keeps the HRESULT signatures with the [retval] parameter.
  win::ComPtr<ITypeInfo> info(dispatchInfo);
  HREFTYPE vtable = 0;
  win::ComPtr<ITypeInfo> dual;
  if (SUCCEEDED(dispatchInfo->GetRefTypeOfImplType(static_cast<UINT>(-1), &vtable)) &&
      SUCCEEDED(dispatchInfo->GetRefTypeInfo(vtable, dual.Put()))) {
    info = dual;
  }
  TYPEATTR* attr = nullptr;
  if (FAILED(info->GetTypeAttr(&attr))) return {};
  const WORD count = attr->cFuncs;
  info->ReleaseTypeAttr(attr);
  std::vector<MemberShape> members;
  for (UINT i = 0; i < count; ++i) {
    FUNCDESC* func = nullptr;
    if (FAILED(info->GetFuncDesc(i, &func))) continue;
    MemberShape member{L"", func->memid, {}, VT_EMPTY};
    BSTR name = nullptr;
    UINT got = 0;
    info->GetNames(func->memid, &name, 1, &got);
    if (got == 1) {
      member.name.assign(name, SysStringLen(name));
      SysFreeString(name);
    }
    for (SHORT p = 0; p < func->cParams; ++p) {
      const ELEMDESC& param = func->lprgelemdescParam[p];
      const USHORT flags = param.paramdesc.wParamFlags;
      if (flags & PARAMFLAG_FRETVAL) {
        member.returns = static_cast<VARTYPE>(TypeOf(param.tdesc) & ~VT_BYREF);
      } else {
        member.params.push_back({TypeOf(param.tdesc), static_cast<USHORT>(flags & (kInOutOptional))});
      }
    }
    info->ReleaseFuncDesc(func);
    members.push_back(std::move(member));
  }
  return members;
}

// Arguments for a member, built from its declared parameters (last first, as
// IDispatch::Invoke takes them). By-reference values live in `store`.
struct Arguments {
  explicit Arguments(const MemberShape& member, HWND host) {
    longs.reserve(member.params.size());
    texts.reserve(member.params.size());
    for (const Param& param : member.params) {
      VARIANT arg;
      VariantInit(&arg);
      arg.vt = param.type;
      switch (param.type) {
        case VT_I4:
          // The host window first, then sizes in twips.
          arg.lVal = args.empty() && member.name == L"LoadMod"
                         ? static_cast<LONG>(reinterpret_cast<INT_PTR>(host))
                         : 9000;
          break;
        case VT_I4 | VT_BYREF:
          arg.plVal = &longs.emplace_back(0);
          break;
        case VT_BSTR:
          arg.bstrVal = texts.emplace_back(SysAllocString(L"about:blank"));
          break;
        case VT_BSTR | VT_BYREF:
          // An empty account name is the server's own folder: nothing is created.
          arg.pbstrVal = &texts.emplace_back(SysAllocString(L""));
          break;
        default:
          ADD_FAILURE() << "no argument of type " << param.type;
      }
      args.push_back(arg);
    }
    std::reverse(args.begin(), args.end());
  }
  ~Arguments() {
    for (BSTR text : texts) SysFreeString(text);
  }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;

  std::vector<VARIANT> args;
  std::vector<long> longs;
  std::vector<BSTR> texts;
};

HRESULT Invoke(IDispatch* object, MEMBERID id, std::vector<VARIANT>& args, VARIANT* result) {
  DISPPARAMS params{args.empty() ? nullptr : args.data(), nullptr, static_cast<UINT>(args.size()), 0};
  EXCEPINFO exception{};
  UINT argError = 0;
  const HRESULT hr = object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result, &exception, &argError);
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  return hr;
}

class RegisteredTypeLibrary : public ::testing::TestWithParam<Server> {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr))); }
  void TearDown() override { OleUninitialize(); }
};

TEST_P(RegisteredTypeLibrary, EveryMemberMatchesTheContractAndTheServer) {
  const Server& server = GetParam();
  win::ComPtr<ITypeLib> library;
  ASSERT_EQ(LoadRegTypeLib(server.library, 1, 0, LOCALE_NEUTRAL, library.Put()), S_OK);
  win::ComPtr<ITypeInfo> info;
  ASSERT_EQ(library->GetTypeInfoOfGuid(server.interfaceId, info.Put()), S_OK);
  std::vector<MemberShape> declared = Declared(info.Get());
  EXPECT_EQ(declared, server.members);

  auto object = win::Dispatch::Create(server.progId);
  IDispatch* dispatch = object.Get();
  // The object hands out the same description as the registered library.
  win::ComPtr<ITypeInfo> served;
  ASSERT_EQ(dispatch->GetTypeInfo(0, 0, served.Put()), S_OK);
  EXPECT_EQ(Declared(served.Get()), declared);

  HWND host = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                              nullptr, nullptr);
  // Loaded first and unloaded last, as hosts call them.
  std::stable_partition(declared.begin(), declared.end(), [](const MemberShape& m) { return m.name == L"LoadMod"; });
  std::stable_partition(declared.begin(), declared.end(), [](const MemberShape& m) { return m.name != L"UnloadMod"; });
  for (const MemberShape& member : declared) {
    SCOPED_TRACE(member);
    LPOLESTR name = const_cast<LPOLESTR>(member.name.c_str());
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
    EXPECT_EQ(id, member.id);

    // One argument too many is refused; as many as declared are taken.
    {
      Arguments extra(member, host);
      VARIANT more;
      VariantInit(&more);
      more.vt = VT_I4;
      extra.args.insert(extra.args.begin(), more);
      win::Variant result;
      EXPECT_EQ(Invoke(dispatch, member.id, extra.args, result.Get()), DISP_E_BADPARAMCOUNT);
    }
    const auto required = std::count_if(member.params.begin(), member.params.end(),
                                        [](const Param& p) { return !(p.flags & PARAMFLAG_FOPT); });
    if (required > 0) {
      Arguments fewer(member, host);
      fewer.args.erase(fewer.args.begin());
      win::Variant result;
      EXPECT_EQ(Invoke(dispatch, member.id, fewer.args, result.Get()), DISP_E_BADPARAMCOUNT);
    }
    Arguments exact(member, host);
    win::Variant result;
    ASSERT_EQ(Invoke(dispatch, member.id, exact.args, result.Get()), S_OK);
    // A VARIANT result comes back empty; a text as a text; no result as nothing.
    const VARTYPE want = member.returns == VT_VARIANT ? VARTYPE{VT_EMPTY} : member.returns;
    EXPECT_EQ(result.Type(), want);
    if (want == VT_BSTR) {
      EXPECT_EQ(SysStringLen(result.Get()->bstrVal), 0u);
    }
  }
  DestroyWindow(host);
}

INSTANTIATE_TEST_SUITE_P(BothServers, RegisteredTypeLibrary, ::testing::ValuesIn(kServers),
                         [](const ::testing::TestParamInfo<Server>& param) {
                           return param.index == 0 ? std::string("ParcelDesk") : std::string("WebDesk");
                         });

}  // namespace

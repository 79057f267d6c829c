/*
 * Maps the address of a library kernel to the fixed identifier string of its function-object
 * class. One lookup serves kernels of one argument and the other those of two; each compares the
 * given pointer with the known kernels in turn and returns at the first match. The kernels listed
 * here are the same ones that RegisterLibraryClasses registers, 27 with one argument and 21 with
 * two. Normalize and Denormalize take three arguments, fit neither pointer type and have no
 * identifier.
 */
#pragma once
// Class identifiers of the library's function objects, keyed by kernel. They appear in saved data
// and are compared exactly, letter case included.
#include "math/library/FunctionsLibrary.h"

namespace Orvel::Math::Detail {

using UnaryKernel = double (*)(double);
using BinaryKernel = double (*)(double, double);

// The key is which function is passed, not what it computes. For &FL::Abs the first four tests
// fail and the fifth returns its string. Being constexpr, the lookup can run at compile time, and
// the literal it returns lives as long as the program and must not be freed.
constexpr const char* UnaryClassId(UnaryKernel k) {
  namespace FL = FunctionsLibrary;
  if (k == &FL::Identity) return "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}";
  if (k == &FL::Negate) return "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}";
  if (k == &FL::Not) return "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}";
  if (k == &FL::Round) return "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}";
  if (k == &FL::Abs) return "{7D162F87-5903-4052-9DE6-1A40211A5812}";
  if (k == &FL::Square) return "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}";
  if (k == &FL::SquareRoot) return "{9BA5267D-D300-4315-8C25-BDF46423F139}";
  if (k == &FL::Exp) return "{40211AEA-B310-4254-BE94-B7E5B99CE707}";
  if (k == &FL::Log) return "{7367BBAB-A156-48b9-A512-4F1912C56839}";
  // The four NormLog kernels all map 0 to 0 and 1 to 1 but bend differently between: at 0.5
  // NormLog gives about 0.585 and NormLog3 about 0.900. Exchanging their identifiers would
  // therefore change the curve and leave its end points looking right.
  if (k == &FL::NormLog) return "{94E073D9-BACD-49be-B08C-A70980F5E84E}";
  if (k == &FL::NormLog1) return "{10DF14BD-357A-4458-905B-369AD2FD8B21}";
  if (k == &FL::NormLog2) return "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}";
  if (k == &FL::NormLog3) return "{7F4CF089-3DF2-40e4-83F3-736603B40160}";
  // Each NormExp kernel is the inverse of the NormLog kernel with the same suffix, yet is a class
  // of its own with its own identifier.
  if (k == &FL::NormExp) return "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}";
  if (k == &FL::NormExp1) return "{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}";
  if (k == &FL::NormExp2) return "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}";
  if (k == &FL::NormExp3) return "{F9CA1474-22AE-400b-AFC8-D9A077738A81}";
  if (k == &FL::TodB) return "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}";
  if (k == &FL::FromdB) return "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}";
  if (k == &FL::Cos) return "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}";
  if (k == &FL::Sin) return "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}";
  if (k == &FL::Tan) return "{4E0F4888-B561-4e5a-9563-315B667D1E18}";
  if (k == &FL::Cosh) return "{83C7C189-D7BB-4b92-899F-892D82545E44}";
  if (k == &FL::Sinh) return "{07429AE8-D018-4df8-B2F3-C9534773818F}";
  if (k == &FL::Tanh) return "{37350F24-0D6A-43ac-BAF2-EC78838DA237}";
  if (k == &FL::Floor) return "{D40F8690-718C-4618-8C0F-0557C0DE4093}";
  if (k == &FL::Ceil) return "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}";
  // A null pointer or a kernel that is not listed ends here, so a caller has to allow for a null
  // result.
  return nullptr;
}

constexpr const char* BinaryClassId(BinaryKernel k) {
  namespace FL = FunctionsLibrary;
  if (k == &FL::Sum) return "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}";
  if (k == &FL::Difference) return "{B32E9916-D75D-4a9f-B240-C07B49A87E16}";
  if (k == &FL::Product) return "{6CD1764A-CCA1-4872-B522-E5D286388A08}";
  if (k == &FL::Division) return "{B5669294-5F80-4c67-B405-5D4B61363532}";
  if (k == &FL::Power) return "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}";
  if (k == &FL::Modulo) return "{531FD5C1-F795-41af-8E20-BB3B4C1DAEA4}";
  // Differs from Modulo by one letter only: Module(3, 4) is the vector length 5, while Modulo(3,
  // 4) is the integer remainder 3.
  if (k == &FL::Module) return "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}";
  if (k == &FL::Min) return "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}";
  if (k == &FL::Max) return "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}";
  if (k == &FL::Average) return "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}";
  if (k == &FL::Distance) return "{9704DD1D-629D-45ea-AB62-D54657D47EC9}";
  if (k == &FL::Equality) return "{63B8D979-D152-438a-87B6-B48231AA2B6E}";
  if (k == &FL::NotEqual) return "{BA4B3571-18B4-41af-90BE-C43889CFB186}";
  if (k == &FL::LowerThan) return "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}";
  if (k == &FL::LowerThanEqual) return "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}";
  if (k == &FL::GreaterThan) return "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}";
  if (k == &FL::GreaterThanEqual) return "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}";
  if (k == &FL::And) return "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}";
  if (k == &FL::Or) return "{31547569-62DE-4f2d-817B-E272ACD7E188}";
  if (k == &FL::X) return "{665E9CCB-3130-40d1-A010-CF45501EF826}";
  if (k == &FL::Y) return "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}";
  // Null again means that the kernel has no identifier in this list.
  return nullptr;
}

}  // namespace Orvel::Math::Detail

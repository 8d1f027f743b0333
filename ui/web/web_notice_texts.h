// What the page area says when no web engine can show the publisher's page.
#pragma once

namespace texts {

inline constexpr char kWebPageUnavailable[] = "网页无法显示";
inline constexpr char kOpenPageInBrowser[] = "在浏览器中打开";

}  // namespace texts

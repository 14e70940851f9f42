# Warning and sanitizer flags shared by every target of the project.
add_library(mq_warnings INTERFACE)
target_compile_options(mq_warnings INTERFACE -Wall -Wextra)
if(MQ_WERROR)
  target_compile_options(mq_warnings INTERFACE -Werror)
endif()

if(MQ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

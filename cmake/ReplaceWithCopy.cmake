# Script: replaces the file or folder TO with a copy of FROM. Removing it first lets a program that has it open run on.

cmake_path(GET TO PARENT_PATH folder)
file(REMOVE_RECURSE "${TO}")
file(MAKE_DIRECTORY "${folder}")

if(IS_DIRECTORY "${FROM}")
    file(COPY "${FROM}/" DESTINATION "${TO}")
else()
    file(COPY_FILE "${FROM}" "${TO}")
endif()

file(TOUCH_NOCREATE "${TO}")

# Runs the Java example of the README as a user would: the first ```java
# block is written to Hello.java in the working folder and run as a single
# source file against the built jar and library.
# cmake -DREADME=... -DJAVA=... -DJAR=... -DLIBRARY_DIR=... -P readme_example.cmake
file(READ ${README} text)
string(FIND "${text}" "```java\n" start)
if(start LESS 0)
  message(FATAL_ERROR "no Java example in ${README}")
endif()
math(EXPR start "${start} + 8")
string(SUBSTRING "${text}" ${start} -1 rest)
string(FIND "${rest}" "```" end)
string(SUBSTRING "${rest}" 0 ${end} example)
file(WRITE Hello.java "${example}")
execute_process(
  COMMAND ${JAVA} -cp ${JAR} -Djava.library.path=${LIBRARY_DIR} Hello.java
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the README's example ended with ${status}")
endif()

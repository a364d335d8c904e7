# The program trace's lines on a pipe.
bloop_add_test(app_trace LABEL app SOURCES ProgramTraceTest.cpp LIBS bloop_app)

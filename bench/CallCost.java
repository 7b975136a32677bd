import java.lang.management.ManagementFactory;
import java.lang.management.ThreadMXBean;

/** Prints what it costs to call the library from Java. */
final class CallCost {
  private static final int CALLS = 1_000_000;
  private static final int TURNS = 25;

  public static void main(String[] arguments) {
    System.loadLibrary("tempera");
    w context = new w();
    context.W(null, 0, 0);
    qa matrix = new qa();
    matrix.pa();

    System.out.printf("%nNanoseconds through JNI%n");
    print("an empty entry point", context::pa);
    print("one that looks its object up", matrix::v);
  }

  private static void print(String name, Runnable call) {
    ThreadMXBean clock = ManagementFactory.getThreadMXBean();
    long fastest = Long.MAX_VALUE;
    for (int turn = 0; turn < TURNS; turn++) {
      long start = clock.getCurrentThreadCpuTime();
      for (int i = 0; i < CALLS; i++) {
        call.run();
      }
      fastest = Math.min(fastest, clock.getCurrentThreadCpuTime() - start);
    }
    System.out.printf("%-40s%9.1f%n", name, (double) fastest / CALLS);
  }
}

import java.awt.Canvas;
import java.awt.Color;
import java.awt.Frame;
import java.awt.Robot;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;

/** A stage whose canvas is shown in a window, which is larger than the buffer. */
abstract class WindowStage extends Stage {
  static final int SIDE = 100;
  static final int BACKGROUND = 0x203040;

  final Frame frame = new Frame();
  final Canvas component = new Canvas();
  Robot robot;

  @BeforeEach
  void openWindow() throws Exception {
    component.setBackground(new Color(BACKGROUND));
    component.setIgnoreRepaint(true);
    frame.add(component);
    frame.setUndecorated(true);
    frame.setSize(SIDE, SIDE);
    frame.setVisible(true);
    robot = new Robot();
    robot.waitForIdle();
    canvas.U(component, WIDTH, HEIGHT);
  }

  @AfterEach
  void closeWindow() {
    frame.dispose();
  }
}

/**
 * A matrix: an affine transform in single precision, for a camera or the placement of a model.
 *
 * <p>Angles have 16384 steps to a turn, and work once a render context has been made. Results are
 * truncated toward zero.
 */
public class qa {
  long nativeid;

  /** Creates the identity. */
  public native void pa();

  /** Destroys the matrix, if there is one. A context that had it as its camera then has none. */
  public native void p();

  /** Becomes the identity. */
  public native void v();

  /** Becomes a rotation about the x axis, which turns y toward z. */
  public native void g(int angle);

  /** Becomes a rotation about the y axis, which turns z toward x. */
  public native void ca(int angle);

  /** Becomes a rotation about the z axis, which turns x toward y. */
  public native void A(int angle);

  /** Becomes a translation. */
  public native void U(int x, int y, int z);

  /** Adds a rotation about the x axis after the present transform. */
  public native void ea(int angle);

  /** Adds a rotation about the y axis after the present transform. */
  public native void EA(int angle);

  /** Adds a rotation about the z axis after the present transform. */
  public native void d(int angle);

  /** Adds a translation after the present transform. */
  public native void W(int x, int y, int z);

  /** Becomes the camera that stands at (x, y, z), turned by the three angles. */
  public native void YA(int x, int y, int z, int angleX, int angleY, int angleZ);

  /**
   * Becomes the camera at the eye that looks at the target. "Up" gives the screen's y axis, which
   * runs down, as the world's y does: (0, 1, 0) keeps the picture upright, and (0, -1, 0) turns the
   * whole picture upside down.
   */
  public native void P(
      int eyeX, int eyeY, int eyeZ, int targetX, int targetY, int targetZ,
      int upX, int upY, int upZ);

  /** Becomes {@code second} applied after {@code first}. Either may be this matrix. */
  public native void k(qa second, qa first);

  /** Becomes a copy of {@code other}. */
  public native void ha(qa other);

  /** Transforms the point {x, y, z} in place. */
  public native void KA(int[] point);

  /** Undoes a rigid transform of the point {x, y, z} in place. */
  public native void wa(int[] point);

  /** Transforms a point into {@code out[0..2]}. */
  public native void oa(int x, int y, int z, int[] out);

  /** Transforms a direction, without the translation, into {@code out[0..2]}. */
  public native void K(int x, int y, int z, int[] out);
}

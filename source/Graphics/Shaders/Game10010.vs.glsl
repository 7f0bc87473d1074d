// Heartbeat composite quads: scene, sight and pulse coordinates.
in vec4 POSITION;
in vec2 TEXCOORD0;
in vec2 TEXCOORD1;
in vec2 TEXCOORD2;

out vec2 v_uv0;
out vec2 v_uv1;
out vec2 v_uv2;

void main()
{
    gl_Position = POSITION;
    v_uv0 = TEXCOORD0;
    v_uv1 = TEXCOORD1;
    v_uv2 = TEXCOORD2;
}
